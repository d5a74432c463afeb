#pragma once
// CsvImage (.csv): the hex grid's data cells as comma-separated text, as the memory windows of
// Kelmora save and open them; Pardune's SPI windows use the same writer and reader.
// Any N that is a multiple of 16 (the SPI three-byte-address window goes to 1 MB).

#include "images/MemImageTypes.h"

#include <string_view>

namespace CsvImage {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// UTF-8 byte-order mark, then one line per 16-byte row: 16 fields of two upper-case hex digits
// separated by ",", no quotes, no header line and no address column, CR LF after every line.
// writeTo() hands the text to the sink in blocks; write() gives it whole.
MemImage::WriteError writeTo(MemImage::ConstBytes image, const MemImage::Sink& sink);
MemImage::WriteResult write(MemImage::ConstBytes image);

// The grid import, with the faults of the component's import made sound:
// - a UTF-8 byte-order mark is skipped; the delimiter is detected from the first line
//   (the first of ",", ";" or tab found there; "," when none);
// - records end with CR LF, LF or CR; fields may be quoted ("" inside quotes is one quote);
//   blanks around a field are ignored;
// - record r fills row r from address 16 (r - 1), field f its column f; a row given by fewer
//   than 16 fields keeps its other cells, rows after the file's last record keep theirs
//   (partial); empty lines at the end of the file are ignored;
// - records beyond the device's N / 16 rows and non-empty fields beyond the 16th are not read
//   (truncated): the grid never grows;
// - a field of a row that is read and that is no hex byte ("XY", "", "100", an empty line in
//   the middle) refuses the whole file (NotHexNumber, with its record, field and text), where
//   the component would have put the text into the cell and raised the conversion error: the
//   image is unchanged.
MemImage::ReadResult read(MemImage::ConstBytes file, MemImage::ImageBytes image);

} // namespace CsvImage
