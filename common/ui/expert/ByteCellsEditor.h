#pragma once
// What both expert windows' message editors share: the row of byte cells `grdWrite` (up to 129
// cells of two hex digits, edited in place), the number of cells `spnBytes`, changed only with
// its arrows one step at a time (a step up shows a new last cell holding "FF", a step down hides
// the cells beyond, which keep their text), the delay after the message `edtDelay` (0 to
// 60000 ms) and the close button, which closes the editor: its content is taken over whatever
// way it closes. A cell the cursor leaves is completed ("00" for an empty one). Each program
// makes these in its own order among its own fields, and loads and writes back its message.

#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QSpinBox;
class QTableWidget;

class ByteCellsEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxBytes = 129;

    QSpinBox* spnBytes = nullptr;
    QSpinBox* edtDelay = nullptr;
    QTableWidget* grdWrite = nullptr;

    QString EditData; // the data bytes as written back: two hex digits each, joined by ","

public slots:
    virtual void FormShow() = 0; // loads the message, as the editor is shown
    void btnCloseClick();        // "Close Editor"

protected:
    // A window of its own above `owner`; `centred`: placed on the middle of the owner's main
    // window the first time it is shown.
    ByteCellsEditor(QWidget* owner, bool centred);

    void makeByteCount();                                 // spnBytes
    void makeDelay();                                     // edtDelay
    void makeCells(int cellWidth, bool (*accept)(QChar)); // grdWrite, one cell "FF"
    QPushButton* makeCloseButton(const char* name);       // "Close Editor"

    QString cellText(int column) const;
    void setCellText(int column, const QString& text);
    void setColumnCount(int count);
    // The cursor left byte cell `column`: trimmed; empty becomes "00", one character gets a "0"
    // in front.
    void cellLeft(int column);
    // Shows `cells` (at most MaxBytes), at least one: an editor without bytes shows one "FF".
    void showCells(const QStringList& cells);
    // The shown cells completed ("FF" for an empty one) and their texts, also joined into
    // EditData.
    QStringList takeCells();

    void showEvent(QShowEvent* event) override;

private:
    void spnBytesChanged(int value);

    bool centred_ = false;
    bool placed_ = false;
    int columns_ = 1;
};
