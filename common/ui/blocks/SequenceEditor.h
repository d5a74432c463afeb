#pragma once
// The expert modes' sequence editor: 64 cells of message numbers that become the sequence text of
// the expert window's sequence field on the close button. Its cells keep what they show between
// showings; a number above 64 keeps the editor open with the sequencer's maximum-message text.
// Created by the expert window on first use and hidden, not freed, when it closes; it belongs to
// the expert window and goes with it.

#include "ui/core/SequenceText.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;

class SequenceEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int Cells = 64;

    struct Options {
        QString closeCaption;            // the caption of btnClose
        bool centreOnMainWindow = false; // placed over the main window when first shown
    };

    // `sequence` is the expert window's sequence field; `taken` runs with the sequence once the
    // field holds its text.
    SequenceEditor(QWidget* owner, QLineEdit* sequence, Options options,
                   std::function<void(const SequenceText::Sequence&)> taken = {});

    QTableWidget* grdSequencer = nullptr;
    QPushButton* btnClose = nullptr;

public slots:
    void FormShow();      // loads the sequence text of the expert window
    void btnCloseClick(); // checks and writes back the sequence, then hides

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* sequence_;
    Options options_;
    std::function<void(const SequenceText::Sequence&)> taken_;
    bool placed_ = false;
};
