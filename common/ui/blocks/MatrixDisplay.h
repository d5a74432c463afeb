#pragma once
// A two-character LED-matrix display: red characters on black, fixed in size whatever it shows.
// It shows text and takes no input (the windows set hex bytes such as "3F" in it).

#include <QLabel>

class MatrixDisplay : public QLabel {
    Q_OBJECT
public:
    explicit MatrixDisplay(const QString& name, QWidget* parent = nullptr,
                           const QString& text = QString());
};
