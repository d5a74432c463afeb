#include "ui/frame/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

void processCommandLine(QCoreApplication& application, const ProgramIdentity& program) {
    QCoreApplication::setApplicationName(program.name);
    QCoreApplication::setApplicationVersion(program.version);
    QCommandLineParser parser;
    parser.setApplicationDescription(program.description);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application);
}
