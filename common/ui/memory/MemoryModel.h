#pragma once
// The memory windows' image: the bytes of the whole chip, shown by two table models that share
// them, the hex grid (16 columns of two hex digits a row) and the character grid (the same bytes
// as characters). Rows carry 16 bytes; the grids' header row and column are the views' headers.
//
// The image keeps plain bytes, so a 1 MB chip costs 1 MB plus the characters typed into the
// character grid that differ from what their byte shows (a typed character keeps its own look,
// as the grid's editor left it, until the byte changes some other way).

#include <QAbstractTableModel>
#include <QObject>

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

class MemoryImage : public QObject {
    Q_OBJECT
public:
    static constexpr int RowBytes = 16;

    explicit MemoryImage(QObject* parent = nullptr);

    // Sets the size to `rows` rows of 16 bytes, every byte `fill`.
    void resetRows(int rows, std::uint8_t fill = 0xFF);
    std::size_t size() const { return bytes_.size(); }
    int rows() const { return static_cast<int>(bytes_.size() / RowBytes); }

    std::uint8_t byte(std::size_t address) const { return bytes_[address]; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    // The character cell of `address`: the typed character when there is one, else the byte as
    // a character (32 to 126) or ".".
    QChar character(std::size_t address) const;
    static QChar characterOf(std::uint8_t value);

    void setByte(std::size_t address, std::uint8_t value);
    // Writes `data` from `first` on (clipped at the end of the image).
    void write(std::size_t first, std::span<const std::uint8_t> data);
    // Sets every byte from `first` to `last` (both included) to `value`.
    void fill(std::size_t first, std::size_t last, std::uint8_t value);
    // Replaces the whole contents; `data` must have the image's size.
    void assign(std::span<const std::uint8_t> data);
    // A character typed into the character grid (a change by the user): the byte takes its
    // code, the character cell keeps the character itself.
    void setTypedCharacter(std::size_t address, QChar typed);

    // A change the user makes to the image (typing into either grid, Fill, Copy Block, a
    // pattern) runs inside one (they nest): when the outermost ends having changed a byte,
    // `edited` says that the image now holds work of the user's. A command that wrote every byte
    // as it was (a cell editor left as it came, a Fill with what the range held) changed
    // nothing. Reads from the chip and files loaded change the image outside of one, so they
    // never count as the user's work.
    class UserEdit {
    public:
        explicit UserEdit(MemoryImage& image) : image_(image) {
            if (image_.editing_++ == 0)
                image_.userChanged_ = false;
        }
        ~UserEdit() {
            if (--image_.editing_ == 0 && image_.userChanged_)
                emit image_.edited();
        }
        UserEdit(const UserEdit&) = delete;
        UserEdit& operator=(const UserEdit&) = delete;

    private:
        MemoryImage& image_;
    };

    // Inside a UserEdit: counts as a change of the user's though no byte changed yet (a cell
    // being typed into whose text already stands for another value than its byte).
    void markUserChange() {
        if (editing_ > 0)
            userChanged_ = true;
    }

    // While held (the calls nest), the bytes change at once but `changed` waits: the release
    // reports everything that changed meanwhile as one range, so that a long operation makes the
    // grids repaint once at its end instead of after every block.
    void holdChanges();
    void releaseChanges();

signals:
    // Bytes `first` to `last` (both included) changed.
    void changed(std::size_t first, std::size_t last);
    // The size changed.
    void sizeChanged();
    // The user changed the image (see UserEdit).
    void edited();

private:
    void dropTyped(std::size_t first, std::size_t last);
    void report(std::size_t first, std::size_t last);

    std::vector<std::uint8_t> bytes_;
    std::unordered_map<std::size_t, char16_t> typed_;
    int held_ = 0;
    int editing_ = 0;
    bool userChanged_ = false; // a byte changed inside the UserEdit under way
    std::size_t heldFirst_ = 0;
    std::size_t heldLast_ = 0;
    bool heldAny_ = false;
};

// The common part of both grid models: 16 columns, one row per 16 bytes, column headers
// "0" to "F", row headers the row number in hex ("0", "1", ... "FFF").
class MemoryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MemoryGridModel(MemoryImage* image, QObject* parent = nullptr);

    MemoryImage* image() const { return image_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static std::size_t addressOf(const QModelIndex& index) {
        return static_cast<std::size_t>(index.row()) * MemoryImage::RowBytes +
               static_cast<std::size_t>(index.column());
    }
    QModelIndex indexOf(std::size_t address) const {
        return index(static_cast<int>(address / MemoryImage::RowBytes),
                     static_cast<int>(address % MemoryImage::RowBytes));
    }

private:
    MemoryImage* image_;
};

// The hex grid: every byte as two upper-case hex digits.
class HexGridModel : public MemoryGridModel {
    Q_OBJECT
public:
    using MemoryGridModel::MemoryGridModel;
    QVariant data(const QModelIndex& index, int role) const override;
    // A text the user left in a cell: trimmed; empty becomes "FF", one digit x "0x"; refused
    // (false) when it is no hex byte.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The value a cell's text stands for, by the rules above.
    static std::optional<std::uint8_t> cellValue(const QString& text);
};

// The character grid: each byte as its character.
class TextGridModel : public MemoryGridModel {
    Q_OBJECT
public:
    using MemoryGridModel::MemoryGridModel;
    QVariant data(const QModelIndex& index, int role) const override;
};
