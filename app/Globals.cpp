/*
 * Defines the shared globals; resetGlobals must repeat their initial values.
 */
#include "app/Globals.h"

int whichLevel = 0;
int Music = 1;
unsigned int SFX = 0;
bool isIphone5 = false;

void resetGlobals() {
    whichLevel = 0;
    Music = 1;
    SFX = 0;
    isIphone5 = false;
}
