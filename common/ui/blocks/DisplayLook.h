#pragma once
// The look of the windows' instrument displays: a bold fixed-width font, lime digits on black in
// a sunken panel. Shared by the clock, digit and read-out displays.

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// The bold fixed-width font of the displays.
QFont displayFont(int pointSize);
// The lime-on-black colours of the displays and read-outs; the display keeps its height when
// its group grows.
void paintLimeOnBlack(QWidget* widget);
// A sunken static text, lime on black.
QLabel* readout(const QString& name, const QString& text, QWidget* parent);
