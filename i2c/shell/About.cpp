/*
 * Builds the About box's caption, OK button name and version, by default the build's version.
 */
#include "shell/About.h"

namespace kelmora {

QPointer<TAboutBox> AboutBox;

AboutBoxSpec aboutBoxSpec() {
    return aboutBoxSpec(QStringLiteral(PROJECT_VERSION_STRING));
}

AboutBoxSpec aboutBoxSpec(const QString& version) {
    return {QStringLiteral("About Kelmora Caldrin"), "btnOK", version};
}

} // namespace kelmora
