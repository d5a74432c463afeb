#pragma once
// Panels that only display what was read (input registers, interrupt flags, read-back fields).
// Such a panel is disabled, so the user cannot change it, but the window style ("Slate Classico")
// draws its texts in the colour of enabled ones: what it shows stays as readable as any other
// text of the window.

class QWidget;

void makeDisplayOnly(QWidget* panel);
// True for a panel made display-only and for every widget inside one.
bool isDisplayOnly(const QWidget* widget);
