#pragma once
// The look of the program's windows: the desktop's own style, with the one picture that every
// menu bar asks for as it is made (the button that holds the entries a bar too narrow cannot
// show) read only when it is first drawn. Reading a picture makes Qt load every picture format it
// has, which held up the welcome screen; the button shows only on a bar too narrow for its
// entries, which no window's bar is.

// Makes it the application's style; before the first window is made.
void InstallStyle();
