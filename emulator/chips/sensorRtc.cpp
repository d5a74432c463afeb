/*
 * Emulates the PCF8563 real-time clock: 16 registers behind a pointer that moves on after each
 * byte. Time advances lazily: catchUp, called at each bus start and by reg and setReg, ticks each
 * whole second since secondStartUs_ through the BCD calendar and then runs the countdown timer.
 * The alarm flag rises when the time begins to match the enabled alarm fields, and stop() rechecks
 * the match after time or alarm fields have been written.
 */
#include "emulator/chips/sensorRtc.h"

namespace {
constexpr std::uint64_t SecondUs = 1000000;

// The bits each register holds; the others read 0.
constexpr std::array<std::uint8_t, 16> writableBits = {
    0xA8, 0x1F, 0xFF, 0x7F, 0x3F, 0x3F, 0x07, 0x9F, 0xFF, 0xFF, 0xBF, 0xBF, 0x87, 0x83, 0x83, 0xFF};

constexpr std::uint8_t Stop = 0x20;
constexpr std::uint8_t AlarmFlag = 0x08;
constexpr std::uint8_t TimerFlag = 0x04;
constexpr std::uint8_t AlarmInterrupt = 0x02;
constexpr std::uint8_t TimerInterrupt = 0x01;
constexpr std::uint8_t Century = 0x80;
constexpr std::uint8_t FieldOff = 0x80; // an alarm field that does not take part
constexpr std::uint8_t TimerEnabled = 0x80;
// Weekdays as the programs number them.
constexpr std::uint8_t Sunday = 1;
constexpr std::uint8_t Saturday = 7;

// Source clocks of the countdown timer as ticks per `per` microseconds.
struct Rate {
    std::uint64_t ticks;
    std::uint64_t per;
};
// Indexed by the low two bits of register 0x0E: {4096, 1 s} ticks 4096 times a second, and {1, 60
// s} once a minute.
constexpr Rate timerRates[] = {{4096, SecondUs}, {64, SecondUs}, {1, SecondUs}, {1, 60 * SecondUs}};

unsigned fromBcd(std::uint8_t bcd) {
    // 0x59 gives 59, and toBcd(59) gives 0x59.
    return (bcd >> 4) * 10u + (bcd & 0x0F);
}
std::uint8_t toBcd(unsigned value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | value % 10);
}

unsigned daysInMonth(unsigned month, unsigned year) {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 31;
    // A month outside 1-12 counts 31 days. February has 29 days in any year divisible by 4, with
    // no century rule, so year 00 is a leap year.
    return month == 2 && year % 4 == 0 ? 29 : days[month - 1];
}

bool isTimeOrAlarm(std::uint8_t index) {
    // The time registers 3-6 and the alarm registers 9-12, the pairs alarmMatches compares.
    return (index >= 0x03 && index <= 0x06) || (index >= 0x09 && index <= 0x0C);
}
} // namespace

Pcf8563Chip::Pcf8563Chip(Clock& clock) : clock_(clock) {
    // Every register the map lists starts at its power-on value, and the second and the timer both
    // count from now.
    for (const RegisterDef& row : pcf8563map::Map)
        regs_[row.address] = static_cast<std::uint8_t>(row.reset);
    secondStartUs_ = clock_.nowUs();
    timerStartUs_ = secondStartUs_;
}

bool Pcf8563Chip::start(std::uint8_t, bool read) {
    catchUp();
    expectPointer_ = !read;
    return true;
}

bool Pcf8563Chip::write(std::uint8_t byte) {
    if (expectPointer_) {
        expectPointer_ = false;
        pointer_ = byte & 0x0F;
        return true;
    }
    store(pointer_, byte);
    // The pointer wraps from 15 to 0, and read does the same.
    pointer_ = (pointer_ + 1) & 0x0F;
    return true;
}

std::uint8_t Pcf8563Chip::read() {
    const std::uint8_t value = regs_[pointer_];
    pointer_ = (pointer_ + 1) & 0x0F;
    return value;
}

void Pcf8563Chip::stop() {
    // The alarm is rechecked once at the end of a transaction that wrote a time or alarm field,
    // not after each byte.
    if (!alarmFieldsWritten_)
        return;
    alarmFieldsWritten_ = false;
    checkAlarm();
}

std::optional<bool> Pcf8563Chip::pin(std::string_view name) const {
    if (name != "INT")
        return std::nullopt;
    const std::uint8_t status = regs_[1];
    const bool active = ((status & AlarmFlag) && (status & AlarmInterrupt)) ||
                        ((status & TimerFlag) && (status & TimerInterrupt));
    // INT is active low: it reads low while a raised flag has its interrupt enable set.
    return !active;
}

std::uint8_t Pcf8563Chip::reg(std::uint8_t index) {
    catchUp();
    return regs_[index & 0x0F];
}

void Pcf8563Chip::setReg(std::uint8_t index, std::uint8_t value) {
    catchUp();
    store(index & 0x0F, value);
    // Calling stop() gives a test write the same alarm check that a bus transaction gets.
    stop();
}

void Pcf8563Chip::store(std::uint8_t index, std::uint8_t value) {
    const std::uint8_t bits = value & writableBits[index];
    const std::uint64_t now = clock_.nowUs();
    switch (index) {
    case 0x00: {
        const bool wasStopped = regs_[0] & Stop;
        regs_[0] = bits;
        // Leaving STOP restarts the second and the timer from now, so the first tick comes a full
        // second later.
        if (wasStopped && !(bits & Stop)) {
            secondStartUs_ = now;
            restartTimer(now);
        }
        break;
    }
    case 0x01: {
        // A flag is only ever cleared by a write.
        const std::uint8_t flags = regs_[1] & value & (AlarmFlag | TimerFlag);
        regs_[1] = static_cast<std::uint8_t>((bits & ~(AlarmFlag | TimerFlag)) | flags);
        break;
    }
    case 0x0E:
        regs_[0x0E] = bits;
        restartTimer(now);
        break;
    case 0x0F:
        // The full byte is both the reload value and the current count, and the timer restarts
        // from now.
        timerReload_ = value;
        regs_[0x0F] = value;
        restartTimer(now);
        break;
    default:
        regs_[index] = bits;
        break;
    }
    if (isTimeOrAlarm(index))
        alarmFieldsWritten_ = true;
}

void Pcf8563Chip::catchUp() {
    const std::uint64_t now = clock_.nowUs();
    if (regs_[0] & Stop) {
        secondStartUs_ = now;
        restartTimer(now);
        return;
    }
    // Seconds are ticked one at a time, so a long gap runs the calendar and the alarm check once
    // for each second.
    while (now - secondStartUs_ >= SecondUs) {
        secondStartUs_ += SecondUs;
        tickSecond();
    }
    runTimer(now);
}

void Pcf8563Chip::tickSecond() {
    unsigned second = fromBcd(regs_[2] & 0x7F) + 1;
    // Bit 7 of the seconds register is carried over unchanged.
    const std::uint8_t vl = regs_[2] & 0x80;
    if (second < 60) {
        regs_[2] = vl | toBcd(second);
        checkAlarm();
        return;
    }
    regs_[2] = vl;
    unsigned minute = fromBcd(regs_[3]) + 1;
    if (minute < 60) {
        regs_[3] = toBcd(minute);
        checkAlarm();
        return;
    }
    regs_[3] = 0;
    unsigned hour = fromBcd(regs_[4]) + 1;
    if (hour < 24) {
        regs_[4] = toBcd(hour);
        checkAlarm();
        return;
    }
    regs_[4] = 0;
    regs_[6] = regs_[6] >= Saturday ? Sunday : regs_[6] + 1;
    const unsigned month = fromBcd(regs_[7] & 0x1F);
    const unsigned year = fromBcd(regs_[8]);
    unsigned day = fromBcd(regs_[5]) + 1;
    if (day <= daysInMonth(month, year)) {
        regs_[5] = toBcd(day);
        checkAlarm();
        return;
    }
    regs_[5] = 0x01;
    const std::uint8_t century = regs_[7] & Century;
    if (month < 12) {
        regs_[7] = century | toBcd(month + 1);
    } else {
        regs_[7] = century | 0x01;
        // After year 99 comes 00, and the century bit in the month register toggles.
        if (year < 99) {
            regs_[8] = toBcd(year + 1);
        } else {
            regs_[8] = 0x00;
            regs_[7] ^= Century;
        }
    }
    checkAlarm();
}

bool Pcf8563Chip::alarmMatches() const {
    struct Field {
        std::uint8_t alarm;
        std::uint8_t time;
        std::uint8_t mask;
    };
    static constexpr Field fields[] = {
        {0x09, 0x03, 0x7F}, {0x0A, 0x04, 0x3F}, {0x0B, 0x05, 0x3F}, {0x0C, 0x06, 0x07}};
    bool anyEnabled = false;
    for (const Field& field : fields) {
        // Fields with bit 7 set take no part; if every field is off, the alarm never matches.
        if (regs_[field.alarm] & FieldOff)
            continue;
        anyEnabled = true;
        if ((regs_[field.alarm] & field.mask) != (regs_[field.time] & field.mask))
            return false;
    }
    return anyEnabled;
}

void Pcf8563Chip::checkAlarm() {
    const bool matches = alarmMatches();
    // The flag rises only when a match begins. Seconds are not compared, so a match lasts a whole
    // minute and raises the flag once.
    if (matches && !alarmMatched_)
        regs_[1] |= AlarmFlag;
    alarmMatched_ = matches;
}

void Pcf8563Chip::restartTimer(std::uint64_t nowUs) {
    timerStartUs_ = nowUs;
    timerTicks_ = 0;
}

void Pcf8563Chip::runTimer(std::uint64_t nowUs) {
    // A disabled timer, or a reload of 0, keeps restarting, so counting begins afresh once it is
    // enabled.
    if (!(regs_[0x0E] & TimerEnabled) || timerReload_ == 0) {
        restartTimer(nowUs);
        return;
    }
    const Rate rate = timerRates[regs_[0x0E] & 0x03];
    const std::uint64_t total = (nowUs - timerStartUs_) * rate.ticks / rate.per;
    // total counts ticks since the timer's start, so partial ticks carry over between calls; ticks
    // holds only the new ones.
    const std::uint64_t ticks = total - timerTicks_;
    timerTicks_ = total;
    if (ticks == 0)
        return;
    // A count of 0 is taken as the reload value.
    const std::uint8_t count = regs_[0x0F] == 0 ? timerReload_ : regs_[0x0F];
    if (ticks < count) {
        regs_[0x0F] = static_cast<std::uint8_t>(count - ticks);
        return;
    }
    // Leaving 1 reloads the value written and raises the flag.
    regs_[1] |= TimerFlag;
    // For example, with reload 10, count 3 and 15 new ticks: 3 ticks reach the reload, 12 remain,
    // 12 % 10 = 2 ticks into a period, leaving a count of 8.
    const std::uint64_t intoPeriod = (ticks - count) % timerReload_;
    regs_[0x0F] = static_cast<std::uint8_t>(timerReload_ - intoPeriod);
}
