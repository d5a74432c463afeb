#pragma once
// The "Auto Write" box of a device window: while checked, a changed control writes its register
// at once. Its caption follows the user's clicks: "Auto Write On" / "Auto Write Off".
//
// From code: setOn() checks or unchecks it with the matching caption (windows that switch Auto
// Write off after a failed write use switchOff()); neither runs click handling. A Suspension
// unchecks it for its own lifetime without touching the caption and gives back the state it
// found, also when the operation in between ends early (Read All). Before it unchecks the box,
// the field being typed into in the box's window is completed (see FieldExit.h).

#include <QCheckBox>

class AutoWriteBox : public QCheckBox {
    Q_OBJECT
public:
    static constexpr const char* OnCaption = "Auto Write On";
    static constexpr const char* OffCaption = "Auto Write Off";

    explicit AutoWriteBox(QWidget* parent = nullptr, bool on = true);

    bool isOn() const { return isChecked(); }
    void setOn(bool on);
    void switchOff() { setOn(false); }

    class Suspension {
    public:
        explicit Suspension(AutoWriteBox& box);
        ~Suspension();
        Suspension(const Suspension&) = delete;
        Suspension& operator=(const Suspension&) = delete;

    private:
        AutoWriteBox& box_;
        bool was_;
    };
};
