#pragma once
// The window style "Slate Classico" both programs start with: the Fusion style with a cool
// slate palette and a style sheet of that name.

class QApplication;
class QString;

const QString& slateClassicoStyleSheet();
void applySlateClassico(QApplication& application);
