#pragma once
// The mouse pointer switches: every primitive that writes takes the pointer
// off the screen first.

// Draws the pointer when the mouse is on and the pointer is shown.
void EnableMousePtr();
// Takes the pointer off the whole screen.
void DisableMousePtr();
// Takes the pointer off a rectangle of the screen.
void DisableMousePtrPos(int first_row, int first_column, int last_row, int last_column);
