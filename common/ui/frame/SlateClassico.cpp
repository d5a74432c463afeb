/*
 * Gives an application the Slate Classico look. It switches to Fusion when the style factory
 * offers it, then builds a palette from the active style's standard palette with four roles
 * recoloured. Next it applies the style sheet and records the look's name in a windowStyle
 * property. The order matters, because the palette comes from whichever style is active after the
 * switch.
 */
#include "ui/frame/SlateClassico.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

const QString& slateClassicoStyleSheet() {
    // A function-local static, so the sheet is built once and every call returns the same
    // reference.
    static const QString sheet = QStringLiteral(R"(/* Slate Classico */
QMainWindow, QDialog { background: #E4E8ED; }
QMdiArea { background: #7D8A99; }
QMenuBar { background: #3C4A5C; color: #F2F4F7; }
QMenuBar::item { padding: 4px 10px; background: transparent; }
QMenuBar::item:selected { background: #56687F; }
QMenuBar::item:disabled { color: #9AA6B4; }
QMenu { background: #F4F6F8; border: 1px solid #8896A6; }
QMenu::item:selected { background: #56687F; color: #FFFFFF; }
QMenu::item:disabled { color: #9AA6B4; }
QMenu::separator { height: 1px; background: #C2CAD3; margin: 3px 6px; }
QStatusBar { background: #D5DBE2; }
QStatusBar::item { border: none; }
QPushButton { padding: 4px 14px; }
/* Panels that only display what was read are disabled, yet as readable as the rest. */
*[displayOnly="true"], *[displayOnly="true"] * { color: #000000; }
)");
    return sheet;
}

void applySlateClassico(QApplication& application) {
    // If Fusion cannot be created, the current style stays and baseStyle is left unset.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        application.setStyle(fusion);
        // The style sheet wraps the style; the name of the one underneath stays readable.
        application.setProperty("baseStyle", fusion->name());
    }
    QPalette palette = application.style()->standardPalette();
    palette.setColor(QPalette::Window, QColor(0xE4, 0xE8, 0xED));
    palette.setColor(QPalette::Button, QColor(0xDD, 0xE2, 0xE8));
    palette.setColor(QPalette::Highlight, QColor(0x56, 0x68, 0x7F));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    application.setPalette(palette);
    // The sheet is applied after the palette so its rules sit on top of it. Widgets flagged
    // displayOnly keep readable black text even when disabled.
    application.setStyleSheet(slateClassicoStyleSheet());
    // This property names the look; baseStyle, when set, names the style beneath it.
    application.setProperty("windowStyle", QStringLiteral("Slate Classico"));
}
