/*
 * Creates the sequence editor for an expert window, bound to its edtSequence field with an OK
 * button. The callback clears SequencerArray and stores the taken entries from key 1, so entry k
 * goes to key k + 1.
 */
#include "tools/Sequence.h"

#include "tools/Universal_III.h"

namespace kelmora {

QPointer<TfrmSequenceEditor> frmSequenceEditor;

TfrmSequenceEditor* newSequenceEditor(TfrmMessage* owner) {
    return new SequenceEditor(owner, owner->edtSequence, {QStringLiteral("OK")},
                              [owner](const SequenceText::Sequence& sequence) {
                                  owner->SequencerArray.clear();
                                  for (std::size_t k = 0; k < sequence.entries.size(); ++k)
                                      owner->SequencerArray[static_cast<int>(k) + 1] =
                                          sequence.entries[k];
                              });
}

} // namespace kelmora
