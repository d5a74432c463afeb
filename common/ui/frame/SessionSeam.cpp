/*
 * Keeps one process-wide SessionSeam pointer that starts at a forwarder to QSessionManager's own
 * calls. setSessionSeam swaps that pointer, and passing null falls back to the forwarder.
 */
#include "ui/frame/SessionSeam.h"

#include <QSessionManager>

namespace {

class QtSession : public SessionSeam {
public:
    bool allowsInteraction(QSessionManager& manager) override {
        return manager.allowsInteraction();
    }
    bool allowsErrorInteraction(QSessionManager& manager) override {
        return manager.allowsErrorInteraction();
    }
    void cancel(QSessionManager& manager) override { manager.cancel(); }
};

QtSession qtSession;
SessionSeam* currentSeam = &qtSession;

} // namespace

SessionSeam& sessionSeam() {
    return *currentSeam;
}

void setSessionSeam(SessionSeam* seam) {
    // The seam is not owned here, so an installed one must outlive its use or be reset with
    // nullptr.
    currentSeam = seam ? seam : &qtSession;
}
