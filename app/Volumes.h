#pragma once
// The volumes a screen asks for. The game application answers (app/GameApp.cpp): it keeps the
// wish and sets it on the player unless the sound is held back (in the background, or while
// another app has the audio focus), and goes straight to the player when there is no game
// application. Declared here so that screens ask without seeing the application above them.

// Whether the running game holds the sound back (false when there is no game application).
bool soundHeldBack();
void askMusicVolume(float volume);
void askEffectsVolume(float volume);
