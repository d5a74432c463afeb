#pragma once
// Kelmora's About box: "About Kelmora Caldrin" on the shared About box.

#include "ui/frame/AboutBox.h"

#include <QPointer>

namespace kelmora {

using TAboutBox = AboutBoxBase;

// The box's caption and OK button, with the build's version or `version` (empty: none).
AboutBoxSpec aboutBoxSpec();
AboutBoxSpec aboutBoxSpec(const QString& version);

// The About box while it is open.
extern QPointer<TAboutBox> AboutBox;

} // namespace kelmora
