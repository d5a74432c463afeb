#pragma once
// Pardune's About box: "About Pardune Caldrin" on the shared About box.

#include "ui/frame/AboutBox.h"

#include <QPointer>

namespace pardune {

class TfrmMain;

class TAboutBox : public AboutBoxBase {
    Q_OBJECT
public:
    // `version` is the build's version unless a caller gives another (empty: none).
    explicit TAboutBox(TfrmMain& frame, QWidget* parent = nullptr);
    TAboutBox(TfrmMain& frame, const QString& version, QWidget* parent = nullptr);
};

// The About box while it is open.
extern QPointer<TAboutBox> AboutBox;

} // namespace pardune
