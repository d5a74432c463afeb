#pragma once
// The I2C expert mode's sequence editor: the expert modes' sequence editor with an "OK" button;
// the sequence it takes also fills the expert window's SequencerArray.

#include "ui/blocks/SequenceEditor.h"

#include <QPointer>

namespace kelmora {

class TfrmMessage;
using TfrmSequenceEditor = SequenceEditor;

TfrmSequenceEditor* newSequenceEditor(TfrmMessage* owner);

extern QPointer<TfrmSequenceEditor> frmSequenceEditor;

} // namespace kelmora
