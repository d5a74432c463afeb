// The memory windows' File > Open and File > Save As: the dialogs of each window, the reader or
// writer the file type selects, and what a .mem header sets in the window.

#include "tools/MemoryWindow.h"

#include "images/ImageDialogs.h"
#include "images/ImageFile.h"
#include "images/MemImage.h"
#include "ui/core/HexText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QComboBox>
#include <QSpinBox>

namespace kelmora {

namespace {

// Builds the QString from the view's pointer and explicit size, read as UTF-8, so the view need
// not end in a null character.
QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Looks up the titles, filter and message texts registered for this window's class name and
// dereferences the pointer that lookup returns.
const MemImage::WindowFiles& filesOf(const MemoryWindowSpec& config) {
    return *MemImage::findWindowFiles(MemImage::Program::Kelmora, config.className);
}

// Large windows read and write the LargeKelmora layout; both small windows, EEPROM and RAM, use
// the Small one.
MemImage::MemVariant variantOf(const MemoryWindowSpec& config) {
    return config.large ? MemImage::MemVariant::LargeKelmora : MemImage::MemVariant::Small;
}

// Selects `item` only when one was given and it lies below the combo's item count, so a stored
// value with no matching item leaves the current selection as it is.
void selectItem(QComboBox* combo, std::optional<int> item) {
    if (item && *item < combo->count())
        combo->setCurrentIndex(*item);
}

} // namespace

// Reads into a copy of the image and replaces the window's contents only at the end, so every
// early return leaves the image untouched.
void MemoryWindow::mnuOpenClick() {
    const MemImage::WindowFiles& files = filesOf(config_);
    // The small EEPROM window skips ResetWarning; the other three windows call it before the
    // dialog opens.
    if (config_.kind != MemoryKind::SmallEE)
        frame()->ResetWarning();
    FileDialogSpec dialog;
    dialog.title = text(files.openTitle);
    dialog.filter = text(files.filter);
    // The filter index and default extension of the last open are offered again, so the dialog
    // comes back on the file type used last.
    dialog.filterIndex = openFilterIndex_;
    dialog.defaultExt = openDefaultExt_;
    dialog.fileMustExist = true;
    const FileDialogResult chosen = dialogs().openFile(this, dialog);
    if (!chosen.accepted())
        return;
    // The modified flag is cleared once a file is accepted, before the read, and stays cleared
    // even when the read then fails.
    MemoryModified = false;
    openFilterIndex_ = chosen.filterIndex;
    // An index that maps to no format ends the open here, with the index still remembered for the
    // next dialog.
    const auto format = MemImage::formatForFilterIndex(files, chosen.filterIndex);
    if (!format)
        return;
    openDefaultExt_ = text(MemImage::extension(*format));

    std::vector<std::uint8_t> bytes(image()->bytes().begin(), image()->bytes().end());
    // Only a hex open sets the proposed save name, and it does so before the read, so even a hex
    // file that fails to read is proposed.
    if (*format == MemImage::Format::Hex)
        saveFileName_ = chosen.fileName; // the next Save As proposes the opened file
    const MemImage::ReadResult result =
        MemImage::loadImageFile(chosen.fileName, *format, variantOf(config_), bytes);

    if (!result.ok()) {
        switch (result.error) {
        case MemImage::ReadError::InvalidHexLine:
        case MemImage::ReadError::InvalidHexAddress: {
            // The reader stops on the line; the window shows its text and takes the file's name.
            const auto message = MemImage::hexMessageText(files, result);
            // An empty message text leaves the frame's current message in place.
            if (!message.empty())
                frame()->setMessage(text(message));
            setCaption(chosen.fileName);
            return;
        }
        // Each error kind takes its text from a different source: the conversion text, the
        // reader's own message, or a general description.
        case MemImage::ReadError::NotHexNumber:
            dialogs().error(this, text(MemImage::conversionErrorText(result)));
            return;
        case MemImage::ReadError::CannotOpen:
        case MemImage::ReadError::ReadFailed:
            dialogs().error(this, text(result.message));
            return;
        default:
            dialogs().error(this, text(MemImage::describe(result)));
            return;
        }
    }

    // Returning here drops the filled copy, so the window keeps its contents and caption.
    if (*format == MemImage::Format::Csv && result.truncated) {
        // Rows or fields beyond the device would go nowhere: the file is not for this device.
        dialogs().error(this, QStringLiteral("The file holds more rows or fields than this "
                                             "device of %1 bytes; nothing was loaded.")
                                  .arg(image()->size()));
        return;
    }
    // Each window takes from the .mem header only the settings its controls have: the small EEPROM
    // takes address, page size and write time; the small RAM takes the address as edit text; the
    // large EEPROM takes address, write time and page size; the large RAM takes the address only.
    if (*format == MemImage::Format::Mem && result.header) {
        const MemImage::MemSettings& stored = result.header->settings;
        switch (config_.kind) {
        case MemoryKind::SmallEE:
            selectItem(cmbAddress, MemImage::addressItem(stored.deviceAddress));
            // The small EEPROM passes the stored page size through effectivePageSize before
            // looking up its item; the large EEPROM looks up the stored size unchanged.
            selectItem(cmbPageSize, MemImage::i2cPageSizeItem(
                                        SmallMemImage::effectivePageSize(stored.pageSize)));
            spnWriteCycle->setValue(stored.writeTimeMs);
            break;
        case MemoryKind::SmallRAM:
            cmbAddress->setEditText(hexByte(stored.deviceAddress));
            break;
        case MemoryKind::LargeEE:
            selectItem(cmbAddress, MemImage::addressItem(stored.deviceAddress));
            spnWriteCycle->setValue(stored.writeTimeMs);
            selectItem(cmbPageSize, MemImage::i2cPageSizeItem(stored.pageSize));
            break;
        case MemoryKind::LargeRAM:
            selectItem(cmbAddress, MemImage::addressItem(stored.deviceAddress));
            break;
        }
        // Unlike CSV, a truncated .mem file still loads; large windows only inform the user about
        // it.
        if (result.truncated && config_.large)
            dialogs().inform(this, text(files.memBiggerText));
    }
    image()->assign(bytes);
    setCaption(chosen.fileName);
}

// True only once the file is written; false on cancel, a format-less filter, an address that is
// not hex, or a failed write.
bool MemoryWindow::saveAs() {
    const MemImage::WindowFiles& files = filesOf(config_);
    if (config_.kind != MemoryKind::SmallEE)
        frame()->ResetWarning();
    FileDialogSpec dialog;
    dialog.title = text(MemImage::kSaveTitle);
    dialog.filter = text(files.filter);
    dialog.filterIndex = saveFilterIndex_;
    dialog.defaultExt = saveDefaultExt_;
    // Proposes the name last set by a hex open, if any.
    dialog.fileName = saveFileName_;
    dialog.overwritePrompt = true;
    const FileDialogResult chosen = dialogs().saveFile(this, dialog);
    if (!chosen.accepted())
        return false;
    stgMemory()->setFocus();
    // The filter index is remembered before the format check, as in the open path.
    saveFilterIndex_ = chosen.filterIndex;
    const auto format = MemImage::formatForFilterIndex(files, chosen.filterIndex);
    if (!format)
        return false;
    saveDefaultExt_ = text(MemImage::extension(*format));

    MemImage::MemSettings settings;
    // Large windows parse the address text as hex and cancel the save when it fails; bit 0 is
    // cleared, so "A1" is stored as 0xA0.
    if (config_.large) {
        const auto address = parseHexOrComplain(cmbAddress->currentText(), this);
        if (!address)
            return false;
        settings.deviceAddress = static_cast<std::uint8_t>(*address & 0xFE);
    } else {
        settings.deviceAddress =
            SmallMemImage::addressByteFromText(cmbAddress->currentText().toStdString());
    }
    // Only EEPROM windows store page size and write time; RAM windows leave both as MemSettings
    // initialises them. The page size text is read as decimal.
    if (config_.eeprom) {
        settings.pageSize = static_cast<std::uint16_t>(cmbPageSize->currentText().toUInt());
        settings.writeTimeMs = static_cast<std::uint16_t>(spnWriteCycle->value());
    }
    const MemImage::SaveResult saved = MemImage::saveImageFile(
        chosen.fileName, *format, variantOf(config_), image()->bytes(), settings);
    if (!saved.ok) {
        // The file that was there is unchanged, and so is the window's unsaved state.
        dialogs().error(this, saved.message);
        return false;
    }
    // Only a successful write clears the modified flag and retitles the window.
    MemoryModified = false;
    setCaption(chosen.fileName);
    return true;
}

} // namespace kelmora
