#include "tools/Sequence.h"

#include "tools/Universal_III.h"

namespace pardune {

QPointer<TfrmSequenceEditor> frmSequenceEditor;

TfrmSequenceEditor::TfrmSequenceEditor(TfrmMessage* owner)
    : SequenceEditor(owner, owner->edtSequence,
                     {QStringLiteral("Close"), /*centreOnMainWindow=*/true}) {}

} // namespace pardune
