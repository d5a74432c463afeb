#pragma once
// The desktop session's manager as the frame meets it when the session ends (log out, shut
// down): whether the program may ask its questions or tell of an error now, and the calling off
// of the end. The programs use QSessionManager itself; tests install another, since the manager
// Qt gives a program on a platform without a session can neither grant questions nor show a
// call-off.

class QSessionManager;

class SessionSeam {
public:
    virtual ~SessionSeam() = default;
    // True when the program may ask its questions now.
    virtual bool allowsInteraction(QSessionManager& manager) = 0;
    // True when the program may at least tell of an error now (a manager that lets it ask lets
    // it tell as well).
    virtual bool allowsErrorInteraction(QSessionManager& manager) = 0;
    // Calls the end of the session off: the session goes on.
    virtual void cancel(QSessionManager& manager) = 0;
};

// The seam in use (QSessionManager's own answers unless a test installed another).
SessionSeam& sessionSeam();
void setSessionSeam(SessionSeam* seam); // not owned; nullptr restores QSessionManager's own
