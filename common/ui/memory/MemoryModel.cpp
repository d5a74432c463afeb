/*
 * Keeps the chip's bytes in one flat vector, with a sparse map of typed characters beside it, and
 * feeds both grid models from them. Each write path (setByte, write, fill, assign,
 * setTypedCharacter) changes the bytes, drops typed characters it overwrote and reports the range
 * through report, which either emits changed at once or widens a held range until releaseChanges.
 * MemoryGridModel turns each changed range into dataChanged for its cells and each size change
 * into a model reset. Inside a UserEdit, the write paths flag a user change only when a byte
 * really differs.
 */
#include "ui/memory/MemoryModel.h"

#include "ui/core/HexText.h"

#include <algorithm>
#include <array>

MemoryImage::MemoryImage(QObject* parent) : QObject(parent) {}

void MemoryImage::resetRows(int rows, std::uint8_t fill) {
    // A negative row count gives an empty image; any held range is forgotten, because the reset
    // model repaints everything anyway.
    bytes_.assign(static_cast<std::size_t>(std::max(rows, 0)) * RowBytes, fill);
    typed_.clear();
    heldAny_ = false;
    emit sizeChanged();
}

QChar MemoryImage::characterOf(std::uint8_t value) {
    return value >= 32 && value <= 126 ? QChar(value) : QChar('.');
}

QChar MemoryImage::character(std::size_t address) const {
    // The map is usually empty, so the common case skips the hash lookup; address must be below
    // size(), as bytes_ is indexed unchecked.
    if (!typed_.empty()) {
        const auto it = typed_.find(address);
        if (it != typed_.end())
            return QChar(it->second);
    }
    return characterOf(bytes_[address]);
}

void MemoryImage::dropTyped(std::size_t first, std::size_t last) {
    if (typed_.empty())
        return;
    // Picks the cheaper way: a short range erases its own keys (3 addresses, 10 entries: 3
    // erases), while a wide range scans the map instead (a 1 MB fill with 5 entries: 5 checks).
    if (last - first < typed_.size()) {
        for (std::size_t a = first; a <= last; ++a)
            typed_.erase(a);
        return;
    }
    std::erase_if(typed_,
                  [&](const auto& entry) { return entry.first >= first && entry.first <= last; });
}

void MemoryImage::setByte(std::size_t address, std::uint8_t value) {
    if (address >= bytes_.size())
        return;
    // Only takes effect inside a UserEdit; an equal byte leaves the flag alone, so a cell editor
    // closed unchanged is no user's work.
    if (bytes_[address] != value)
        markUserChange();
    bytes_[address] = value;
    dropTyped(address, address);
    report(address, address);
}

void MemoryImage::write(std::size_t first, std::span<const std::uint8_t> data) {
    if (first >= bytes_.size() || data.empty())
        return;
    // Clipped at the end: in a 32-byte image, writing 5 bytes at 30 writes only bytes 30 and 31.
    const std::size_t count = std::min(data.size(), bytes_.size() - first);
    if (editing_ > 0 && !std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count),
                                    bytes_.begin() + static_cast<std::ptrdiff_t>(first)))
        markUserChange();
    std::copy_n(data.begin(), count, bytes_.begin() + static_cast<std::ptrdiff_t>(first));
    dropTyped(first, first + count - 1);
    report(first, first + count - 1);
}

void MemoryImage::fill(std::size_t first, std::size_t last, std::uint8_t value) {
    if (first > last || last >= bytes_.size())
        return;
    if (editing_ > 0 && std::any_of(bytes_.begin() + static_cast<std::ptrdiff_t>(first),
                                    bytes_.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                                    [value](std::uint8_t b) { return b != value; }))
        markUserChange();
    std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(first),
              bytes_.begin() + static_cast<std::ptrdiff_t>(last) + 1, value);
    dropTyped(first, last);
    report(first, last);
}

void MemoryImage::assign(std::span<const std::uint8_t> data) {
    if (data.size() != bytes_.size() || data.empty())
        return;
    if (editing_ > 0 && !std::equal(data.begin(), data.end(), bytes_.begin()))
        markUserChange();
    std::copy(data.begin(), data.end(), bytes_.begin());
    typed_.clear();
    report(0, bytes_.size() - 1);
}

void MemoryImage::setTypedCharacter(std::size_t address, QChar typed) {
    if (address >= bytes_.size())
        return;
    const UserEdit edit(*this);
    // The byte takes the low 8 bits of the character's code; the typed character is kept only when
    // characterOf would show something else (a code outside 32 to 126), so typing "A" leaves no
    // entry.
    const auto value = static_cast<std::uint8_t>(typed.unicode());
    if (bytes_[address] != value)
        markUserChange();
    bytes_[address] = value;
    if (typed == characterOf(bytes_[address]))
        typed_.erase(address);
    else
        typed_[address] = typed.unicode();
    report(address, address);
}

void MemoryImage::report(std::size_t first, std::size_t last) {
    if (held_ == 0) {
        emit changed(first, last);
        return;
    }
    // Held reports merge into one span: 0..15 and then 64..79 become a single changed(0, 79) at
    // release.
    heldFirst_ = heldAny_ ? std::min(heldFirst_, first) : first;
    heldLast_ = heldAny_ ? std::max(heldLast_, last) : last;
    heldAny_ = true;
}

void MemoryImage::holdChanges() {
    ++held_;
}

void MemoryImage::releaseChanges() {
    // Only the outermost release reports; a release without a hold does nothing.
    if (held_ == 0 || --held_ > 0 || !heldAny_)
        return;
    heldAny_ = false;
    // The size may have changed meanwhile.
    if (heldFirst_ < bytes_.size())
        emit changed(heldFirst_, std::min(heldLast_, bytes_.size() - 1));
}

MemoryGridModel::MemoryGridModel(MemoryImage* image, QObject* parent)
    : QAbstractTableModel(parent), image_(image) {
    connect(image_, &MemoryImage::changed, this, [this](std::size_t first, std::size_t last) {
        const int firstRow = static_cast<int>(first / MemoryImage::RowBytes);
        const int lastRow = static_cast<int>(last / MemoryImage::RowBytes);
        // A range within one row marks just its cells; a range over several rows marks those whole
        // rows (20 to 40 marks rows 1 and 2, columns 0 to 15).
        if (firstRow == lastRow)
            emit dataChanged(index(firstRow, static_cast<int>(first % MemoryImage::RowBytes)),
                             index(lastRow, static_cast<int>(last % MemoryImage::RowBytes)));
        else
            emit dataChanged(index(firstRow, 0), index(lastRow, MemoryImage::RowBytes - 1));
    });
    connect(image_, &MemoryImage::sizeChanged, this, [this] {
        // The row count comes from the image's size, so the views must reset to see it.
        beginResetModel();
        endResetModel();
    });
}

int MemoryGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : image_->rows();
}

int MemoryGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : MemoryImage::RowBytes;
}

QVariant MemoryGridModel::headerData(int section, Qt::Orientation, int role) const {
    // Sections are shown in upper-case hex: section 255 gives "FF".
    if (role == Qt::DisplayRole)
        return QString::number(section, 16).toUpper();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags MemoryGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant HexGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // The 256 texts are made once and shared: a grid repaint asks for every visible cell.
        static const std::array<QString, 256> texts = [] {
            std::array<QString, 256> all;
            for (std::size_t v = 0; v < all.size(); ++v)
                all[v] = hexByte(static_cast<std::uint32_t>(v));
            return all;
        }();
        return texts[image()->byte(addressOf(index))];
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

std::optional<std::uint8_t> HexGridModel::cellValue(const QString& text) {
    // Examples: " 7 " trims to "7" and gives 0x07, "" gives 0xFF, and "100" is refused for its
    // length before any parsing.
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0xFF;
    if (t.size() > 2)
        return std::nullopt;
    const auto value = parseHex(t);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

bool HexGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const auto byte = cellValue(value.toString());
    if (!byte)
        return false;
    // Wrapping the write makes a cell edit count as user work only when its value differs from the
    // byte.
    const MemoryImage::UserEdit edit(*image());
    image()->setByte(addressOf(index), *byte);
    return true;
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString(image()->character(addressOf(index)));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}
