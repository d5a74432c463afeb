// The memory windows' File > Open and File > Save As: the dialogs of each window, the reader or
// writer the file type selects, and what a .mem header sets in the window.

#include "ui/memory/MemoryWindowView.h"

#include "images/ImageFile.h"
#include "images/MemImage.h"
#include "images/SafeFile.h"
#include "ui/blocks/TypedNumbers.h"
#include "ui/core/HexText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QComboBox>
#include <QSpinBox>

namespace {

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

void selectItem(QComboBox* combo, int item) {
    if (item >= 0)
        combo->setCurrentIndex(item);
}

} // namespace

const MemImage::WindowFiles& MemoryWindowView::files() const {
    return *MemImage::findWindowFiles(options_.program, options_.className);
}

void MemoryWindowView::takeMemAddress(std::uint8_t address) {
    const QString wanted = hexByte(address);
    const int item = cmbAddress->findText(wanted);
    if (item >= 0) {
        cmbAddress->setCurrentIndex(item);
        return;
    }
    // Another item would address another chip: the address stays as it is.
    frame()->setMessage(QStringLiteral("<P align=\"center\"><FONT color=\"clRed\">Address %1 of "
                                       "the file is not in the list; the address stays %2</FONT>")
                            .arg(wanted, cmbAddress->currentText()));
}

void MemoryWindowView::mnuOpenClick() {
    // Another file would take the place of the user's changes: the question of Close first
    // (Yes saves them, and a save that does not happen opens nothing; Cancel opens nothing).
    if (!settleUnsavedChanges())
        return;
    const MemImage::WindowFiles& table = files();
    if (options_.fileCommandsClearMessage)
        frame()->ResetWarning();
    FileDialogSpec dialog;
    dialog.title = text(table.openTitle);
    dialog.filter = text(table.filter);
    dialog.filterIndex = openFilterIndex_;
    dialog.defaultExt = openDefaultExt_;
    dialog.fileMustExist = true;
    const FileDialogResult chosen = dialogs().openFile(this, dialog);
    if (!chosen.accepted())
        return;
    openFilterIndex_ = chosen.filterIndex;
    const auto format = MemImage::formatForFilterIndex(table, chosen.filterIndex);
    if (!format)
        return;
    openDefaultExt_ = text(MemImage::extension(*format));
    // A .hex file in a window without a .hex reader would load its text as image bytes.
    if (const std::string why = MemImage::notReadHere(table, chosen.fileName.toStdString());
        !why.empty()) {
        dialogs().error(this, SafeFile::notOpenedText(chosen.fileName, text(why)));
        return;
    }

    std::vector<std::uint8_t> bytes(image()->bytes().begin(), image()->bytes().end());
    // The next Save As proposes an opened hex file; a refused file changes nothing.
    const auto takeHexName = [&] {
        if (*format == MemImage::Format::Hex)
            saveFileName_ = chosen.fileName;
    };
    const MemImage::MemVariant variant = table.mem.value_or(
        options_.large ? MemImage::MemVariant::LargeKelmora : MemImage::MemVariant::Small);
    const MemImage::ReadResult result =
        MemImage::loadImageFile(chosen.fileName, *format, variant, bytes);

    // A file that was refused leaves the grid, and so the unsaved-changes flag, as they were.
    if (!result.ok()) {
        switch (result.error) {
        case MemImage::ReadError::InvalidHexLine:
        case MemImage::ReadError::InvalidHexAddress:
        case MemImage::ReadError::BadRecordLength:
        case MemImage::ReadError::BadExtendedAddress:
        case MemImage::ReadError::NotHexNumber:
            if (*format != MemImage::Format::Hex) {
                // A .csv field that is no hex number: the framework's conversion error.
                dialogs().error(this, text(MemImage::conversionErrorText(result)));
                return;
            }
            {
                // The reader stops on the line; the window shows its own text, where it has one,
                // takes the file's name, and says which file is at fault and how.
                const auto message = MemImage::hexMessageText(table, result);
                if (!message.empty())
                    frame()->setMessage(text(message));
                setCaption(chosen.fileName);
                takeHexName();
                dialogs().error(this, MemImage::readMessage(chosen.fileName, result));
            }
            return;
        case MemImage::ReadError::CannotOpen:
        case MemImage::ReadError::ReadFailed:
        case MemImage::ReadError::NotRegularFile:
        case MemImage::ReadError::FileTooLarge:
            // Refused by the file reader, as every reader refuses: the file and the reason.
            dialogs().error(this, MemImage::readMessage(chosen.fileName, result));
            return;
        default:
            dialogs().error(this, text(MemImage::describe(result)));
            return;
        }
    }

    if (*format == MemImage::Format::Csv && result.truncated) {
        // Rows or fields beyond the device would go nowhere: the file is not for this device.
        dialogs().error(this, QStringLiteral("The file holds more rows or fields than this "
                                             "device of %1 bytes; nothing was loaded.")
                                  .arg(image()->size()));
        return;
    }
    takeHexName();
    MemoryModified = false;
    if (*format == MemImage::Format::Mem && result.header) {
        const MemImage::MemSettings& stored = result.header->settings;
        if (!options_.addressCombo)
            ; // the bus has no device address: the file's is not read
        else if (options_.memSelectsAddressItem)
            takeMemAddress(stored.deviceAddress);
        else
            cmbAddress->setEditText(hexByte(stored.deviceAddress));
        if (options_.memSetsPageAndTime) {
            const std::uint16_t page = options_.large
                                           ? stored.pageSize
                                           : SmallMemImage::effectivePageSize(stored.pageSize);
            // The page size in decimal selects the list item of that text.
            selectItem(cmbPageSize, cmbPageSize->findText(QString::number(page)));
            spnWriteCycle->setValue(stored.writeTimeMs);
        }
        if (result.truncated && !table.memBiggerText.empty())
            dialogs().inform(this, text(table.memBiggerText));
    }
    image()->assign(bytes);
    setCaption(chosen.fileName);
    // A damaged .hex file (cut short, a wrong checksum) loads as far as its records go.
    if (result.flaw != MemImage::ReadFlaw::None)
        dialogs().error(this, MemImage::readMessage(chosen.fileName, result));
}

bool MemoryWindowView::saveAs() {
    const MemImage::WindowFiles& table = files();
    if (options_.fileCommandsClearMessage)
        frame()->ResetWarning();
    FileDialogSpec dialog;
    dialog.title = text(MemImage::kSaveTitle);
    dialog.filter = text(table.filter);
    dialog.filterIndex = saveFilterIndex_;
    dialog.defaultExt = saveDefaultExt_;
    dialog.fileName = saveFileName_;
    dialog.overwritePrompt = true;
    // A name typed without extension takes the one of the chosen type, so the file's name and
    // what it holds agree.
    dialog.extensionFollowsType = true;
    const FileDialogResult chosen = dialogs().saveFile(this, dialog);
    if (!chosen.accepted())
        return false;
    stgMemory()->setFocus();
    saveFilterIndex_ = chosen.filterIndex;
    const auto format = MemImage::formatForFilterIndex(table, chosen.filterIndex);
    if (!format)
        return false;
    saveDefaultExt_ = text(MemImage::extension(*format));

    // Only a .mem file stores the device address, page size and write time.
    MemImage::MemSettings settings;
    if (*format == MemImage::Format::Mem) {
        if (!options_.addressCombo) {
            settings.deviceAddress = 0; // no device address on this bus
        } else if (options_.large) {
            const auto address = parseHexOrComplain(cmbAddress->currentText(), this);
            if (!address)
                return false;
            settings.deviceAddress = static_cast<std::uint8_t>(*address & 0xFE);
        } else {
            settings.deviceAddress =
                SmallMemImage::addressByteFromText(cmbAddress->currentText().toStdString());
        }
        if (options_.eeprom) {
            settings.pageSize = static_cast<std::uint16_t>(cmbPageSize->currentText().toUInt());
            settings.writeTimeMs = static_cast<std::uint16_t>(spnWriteCycle->value());
        }
    }
    const MemImage::MemVariant variant = table.mem.value_or(
        options_.large ? MemImage::MemVariant::LargeKelmora : MemImage::MemVariant::Small);
    const MemImage::SaveResult saved =
        MemImage::saveImageFile(chosen.fileName, *format, variant, image()->bytes(), settings);
    if (!saved.ok) {
        // The file that was there is unchanged, and so is the window's unsaved state.
        dialogs().error(this, saved.message);
        return false;
    }
    MemoryModified = false;
    setCaption(chosen.fileName);
    return true;
}
