#pragma once
#include <cstdint>

// How a waiting customer feels, from the share of patience used up.
enum class CustomerMood : int32_t {
    Happy = 0,
    Normal = 1,
    Sad = 2,
    Angry = 3,
};
