#pragma once
// A fixed-size table indexed from 1, as the expert pages number their messages and sequence
// entries.

#include <array>
#include <cstddef>

template <class T, int N> class OneBased {
public:
    T& operator[](int n) { return items_.at(static_cast<std::size_t>(n - 1)); }
    const T& operator[](int n) const { return items_.at(static_cast<std::size_t>(n - 1)); }
    static constexpr int size() { return N; }
    void clear() { items_.fill(T{}); }
    bool operator==(const OneBased&) const = default;

private:
    std::array<T, N> items_{};
};
