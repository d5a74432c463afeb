#include "shell/About.h"

#include "shell/Main.h"

namespace pardune {

QPointer<TAboutBox> AboutBox;

TAboutBox::TAboutBox(TfrmMain& frame, QWidget* parent)
    : TAboutBox(frame, QStringLiteral(PROJECT_VERSION_STRING), parent) {}

TAboutBox::TAboutBox(TfrmMain& frame, const QString& version, QWidget* parent)
    : AboutBoxBase(frame, {QStringLiteral("About Pardune Caldrin"), "btnSendOne", version},
                   parent) {}

} // namespace pardune
