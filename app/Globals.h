#pragma once
// The little state that outlives a screen. Plain globals, used on the main thread only.

// Room chosen or on show: 1 Bathroom, 2 BedRoom, 3 FoodTable, 4 Kitchen, 5 StudyRoom; 0 = none.
extern int whichLevel;
// 1 = sound on, 0 = sound off.
extern int Music;
// Play id of the effect last started by playSFX: the one exclusive effect channel.
extern unsigned int SFX;
// Wide layout in force (set at launch, never cleared).
extern bool isIphone5;

// Back to the values a fresh process starts with.
void resetGlobals();

// The globals' life as one game's: whatever the game leaves in them goes with it, so the next game
// in the process (tests boot many; Android may make the activity again) starts as the first did.
struct GlobalsOfOneGame {
    GlobalsOfOneGame() = default;
    ~GlobalsOfOneGame() { resetGlobals(); }
    GlobalsOfOneGame(const GlobalsOfOneGame&) = delete;
    GlobalsOfOneGame& operator=(const GlobalsOfOneGame&) = delete;
};
