#pragma once
// The command line of both programs, read as Qt programs read theirs but before the application
// object exists, so that it answers where no window system is at hand (over ssh, in a script):
// -h/--help and -v/--version answer on standard output and end the program with status 0; an
// option the program does not know, or an argument (the programs open no file from their command
// line), ends it with a message on standard error and status 1. Qt's own options (-platform,
// -style, ...) are left to QApplication, in the forms Qt reads them: a value joined to an option
// that Qt takes only as the next argument ("-platform=xcb") is an unknown option. Without options
// the program starts.

#include <QString>

// What a program says of itself on its command line.
struct ProgramIdentity {
    QString name;        // the program's name, first word of the --version line
    QString version;     // the version set by the build
    QString description; // the line under the usage in --help
};

// Names the application after `program` and reads its command line. Returns only when the
// program is to start: call it before the QApplication is made.
void processCommandLine(int argc, char* argv[], const ProgramIdentity& program);
