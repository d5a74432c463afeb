/*
 * Builds the expert window's sequence editor over its sequence edit, with a Close button, centred
 * on the main window.
 */
#include "tools/Sequence.h"

#include "tools/Universal_III.h"

namespace pardune {

QPointer<TfrmSequenceEditor> frmSequenceEditor;

TfrmSequenceEditor* newSequenceEditor(TfrmMessage* owner) {
    return new SequenceEditor(owner, owner->edtSequence,
                              {QStringLiteral("Close"), /*centreOnMainWindow=*/true});
}

} // namespace pardune
