#pragma once
// The three ways an expert window of either program sends its page, for tables of test rows:
// Send Sequence, Send All and Send One on a row.

#include <QAbstractButton>
#include <QTest>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

enum class ExpertSend { Sequence, All, One };

// Columns "kind" (index into `cases`), "send" and "frames": one row for each of `cases` (named by
// their `name`) and each send, expecting `sequenceFrames` from Send Sequence and Send All and
// `oneFrames` from Send One.
template <class Case, std::size_t N>
void addSendRows(const Case (&cases)[N],
                 const std::vector<std::vector<std::uint8_t>>& sequenceFrames,
                 const std::vector<std::vector<std::uint8_t>>& oneFrames) {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("send");
    QTest::addColumn<std::vector<std::vector<std::uint8_t>>>("frames");
    const std::pair<const char*, ExpertSend> sends[] = {{"Send Sequence", ExpertSend::Sequence},
                                                        {"Send All", ExpertSend::All},
                                                        {"Send One", ExpertSend::One}};
    for (std::size_t c = 0; c < N; ++c)
        for (const auto& [name, send] : sends)
            QTest::addRow("%s, %s", cases[c].name, name)
                << int(c) << int(send) << (send == ExpertSend::One ? oneFrames : sequenceFrames);
}

// Sends the page of `window` as `send` does; Send One sends grid row `row`.
template <class Window> void sendPage(Window& window, ExpertSend send, int row) {
    switch (send) {
    case ExpertSend::Sequence:
        window.btnSequence->click();
        break;
    case ExpertSend::All:
        window.btnSendAll->click();
        break;
    case ExpertSend::One:
        window.setCurrentRow(row);
        window.btnSendOne->click();
        break;
    }
}
