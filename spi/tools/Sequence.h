#pragma once
// The SPI expert mode's sequence editor: 64 cells of message numbers that become the sequence of
// the expert window on "Close". Its cells keep what they show between showings. It belongs to
// its expert window and goes with it.

#include <QPointer>
#include <QWidget>

class QPushButton;
class QTableWidget;

namespace pardune {

class TfrmMessage;

class TfrmSequenceEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int Cells = 64;

    explicit TfrmSequenceEditor(TfrmMessage* owner);

    QTableWidget* grdSequencer = nullptr;
    QPushButton* btnClose = nullptr;

public slots:
    void FormShow();      // loads the sequence text of the expert window
    void btnCloseClick(); // checks and writes back the sequence, then hides

protected:
    void showEvent(QShowEvent* event) override;

private:
    TfrmMessage* owner_;
    bool placed_ = false;
};

extern QPointer<TfrmSequenceEditor> frmSequenceEditor;

} // namespace pardune
