/*
 * Holds the open About box and builds its spec from the build's version or from a given one.
 */
#include "shell/About.h"

namespace pardune {

QPointer<TAboutBox> AboutBox;

AboutBoxSpec aboutBoxSpec() {
    return aboutBoxSpec(QStringLiteral(PROJECT_VERSION_STRING));
}

AboutBoxSpec aboutBoxSpec(const QString& version) {
    return {QStringLiteral("About Pardune Caldrin"), "btnSendOne", version};
}

} // namespace pardune
