#include "Launchers.h"

#include "Main.h"
#include "Universal_III.h"

#include <QAction>
#include <QMenu>

// Device > "Universal Modes": the generic tools, each a single window that a later click
// brings to the front.
void installToolLaunchers(TfrmMain& frame) {
    QAction* expert = frame.mnuUniversalModes->addAction(QStringLiteral("Expert Mode"));
    expert->setObjectName(QStringLiteral("mnuExpert"));
    QObject::connect(expert, &QAction::triggered, &frame, [&frame] { showExpertMode(frame); });
}
