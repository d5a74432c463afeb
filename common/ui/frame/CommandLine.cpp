#include "ui/frame/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// The options QGuiApplication and QApplication take from the command line, those of the X11
// platform among them, and the value each takes. The program accepts them and leaves them to Qt;
// --help-all lists them. Qt reads a value as the next argument ("-platform xcb"); only some
// options take it also joined to their name ("-style=fusion").
struct QtOption {
    const char* name;
    const char* value;       // nullptr: the option takes none
    const char* description; // nullptr: Qt's core lists it itself
    bool joined = false;     // Qt takes the value also as "-name=value"
};
constexpr QtOption kQtOptions[] = {
    {"platform", "name", "The Qt platform plugin (offscreen, xcb, wayland, ...)."},
    {"platformpluginpath", "path", "The folder of the platform plugins."},
    {"platformtheme", "theme", "The platform theme."},
    {"plugin", "plugin", "A further plugin to load; may be given more than once."},
    {"qwindowgeometry", "geometry", "The main window's geometry, as in 800x600+50+50."},
    {"qwindowicon", "icon", "The windows' icon."},
    {"qwindowtitle", "title", "The first window's title."},
    {"session", "session", "Restores the program from an earlier session."},
    {"style", "style", "The widget style (Fusion, ...).", true},
    {"stylesheet", "file", "A style sheet for the widgets.", true},
    {"qmljsdebugger", "port", nullptr, true},
    {"display", "display", "X11: the display, in place of $DISPLAY."},
    {"name", "name", "X11: the instance name."},
    {"visual", "id", "X11: the visual to use."},
    {"geometry", "geometry", "X11: the same as -qwindowgeometry."},
    {"icon", "icon", "X11: the same as -qwindowicon."},
    {"title", "title", "X11: the same as -qwindowtitle."},
    {"reverse", nullptr, "Lays the windows out from right to left."},
    {"testability", nullptr, "Loads the testability plugin."},
    {"widgetcount", nullptr, "Counts the widgets left at the end."},
    {"nograb", nullptr, "X11: never grabs the mouse."},
    {"dograb", nullptr, "X11: grabs the mouse even in a debugger."},
};

const QtOption* qtOption(const QString& name) {
    for (const QtOption& option : kQtOptions) {
        if (name == QLatin1String(option.name)) {
            return &option;
        }
    }
    return nullptr;
}

// The first of `arguments` (the program's path first) that joins a value to a Qt option Qt
// takes the value of only as the next argument ("-platform=xcb"), without its dashes: Qt would
// leave it unread and start as if it were not there. Empty: none does.
QString joinedValueQtTakesNot(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            break;
        }
        if (!argument.startsWith(QLatin1Char('-'))) {
            continue;
        }
        const QString word = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        const QtOption* option = qtOption(equals < 0 ? word : word.left(equals));
        if (option == nullptr || option->value == nullptr) {
            continue;
        }
        if (equals < 0) {
            ++i; // the option's value, whatever it looks like
        } else if (!option->joined) {
            return word;
        }
    }
    return {};
}

} // namespace

void processCommandLine(int argc, char* argv[], const ProgramIdentity& program) {
    QCoreApplication::setApplicationName(program.name);
    QCoreApplication::setApplicationVersion(program.version);
    QCommandLineParser parser;
    parser.setApplicationDescription(program.description);
    // Qt reads its options as words after one dash or two ("-platform", "--platform").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const bool listQtOptions = arguments.contains(QStringLiteral("--help-all")) ||
                               arguments.contains(QStringLiteral("-help-all"));
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.description != nullptr) {
            option.setDescription(QString::fromLatin1(qt.description));
        }
        if (qt.value != nullptr) {
            option.setValueName(QString::fromLatin1(qt.value));
        }
        if (!listQtOptions || qt.description == nullptr) {
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        }
        parser.addOption(option);
    }
    const bool parsed = parser.parse(arguments);
    bool onlyQtOptions = true;
    for (const QString& name : parser.optionNames()) {
        onlyQtOptions = onlyQtOptions && qtOption(name) != nullptr;
    }
    // Refused as an unknown option is, whatever other option comes with it.
    if (const QString joined = joinedValueQtTakesNot(arguments); parsed && !joined.isEmpty()) {
        std::fprintf(stderr, "%s: Unknown option '%s'.\n", qPrintable(program.name),
                     qPrintable(joined));
        std::exit(EXIT_FAILURE);
    }
    if (parsed && onlyQtOptions) {
        if (parser.positionalArguments().isEmpty()) {
            return;
        }
        std::fprintf(stderr, "%s: Unexpected argument '%s'.\n", qPrintable(program.name),
                     qPrintable(parser.positionalArguments().constFirst()));
        std::exit(EXIT_FAILURE);
    }
    // The program ends here. A core application, which needs no window system, gives the help
    // text the program's path; process() answers and ends the program.
    QCoreApplication core(argc, argv);
    parser.process(core);
    std::exit(EXIT_FAILURE); // not reached: process() ends the program
}
