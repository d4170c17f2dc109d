#pragma once
// What the final stage asks of the ending: the five scenes made waiting when its last section
// begins, and the first one started after its last fade to black.

// Makes Ed1, Ed2, Ed3, Ed4 and Ed6 in this order, waiting, at their priorities (a scene of equal
// priority goes after the ones already made). False when a scene could not be made.
bool CreateEndingScenes();

// Starts the first waiting scene of kind 120 in list order; false when there is none.
bool StartEnding();
