// The command letters of path data, edge strings and cubic strings, found
// by byte inline where the data is read (LookupPathCommand and the others in
// number_text.h are these).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvl {
namespace command_letters {

struct CommandRow {
    char letter;
    uint8_t operandCount;
};

constexpr CommandRow kPathCommands[] = {
    {'M', 2}, {'m', 2}, {'L', 2}, {'l', 2}, {'H', 1}, {'h', 1}, {'V', 1}, {'v', 1}, {'Q', 4},
    {'q', 4}, {'T', 2}, {'t', 2}, {'C', 6}, {'c', 6}, {'S', 4}, {'s', 4}, {'Z', 0}, {'z', 0}};
constexpr CommandRow kEdgesCommands[] = {
    {'!', 2}, {'S', 1}, {'/', 2}, {'|', 2}, {']', 4}, {'[', 4}};
constexpr CommandRow kCubicsCommands[] = {
    {'!', 2}, {'(', 6}, {')', 0}, {'Q', 2}, {'q', 2}, {'P', 2}, {'p', 2}};

// Command letters by byte: 1 + the letter's index in its table, 0 for none
// (data is read letter by letter).
using CommandSlots = std::array<uint8_t, 128>;
template <std::size_t N>
constexpr CommandSlots MakeCommandSlots(const CommandRow (&table)[N]) {
    CommandSlots slots{};
    for (std::size_t i = 0; i < N; ++i)
        slots[static_cast<unsigned char>(table[i].letter)] = static_cast<uint8_t>(i + 1);
    return slots;
}
constexpr CommandSlots kPathCommandSlots = MakeCommandSlots(kPathCommands);
constexpr CommandSlots kEdgesCommandSlots = MakeCommandSlots(kEdgesCommands);
constexpr CommandSlots kCubicsCommandSlots = MakeCommandSlots(kCubicsCommands);

template <std::size_t N>
inline bool LookupCommand(const CommandRow (&table)[N], const CommandSlots& slots, char letter,
                          uint32_t& index, uint32_t& operandCount) {
    const auto byte = static_cast<unsigned char>(letter);
    if (byte >= slots.size() || slots[byte] == 0) return false;
    index = slots[byte] - 1u;
    operandCount = table[index].operandCount;
    return true;
}

}  // namespace command_letters

inline bool FindPathCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    using namespace command_letters;
    return LookupCommand(kPathCommands, kPathCommandSlots, letter, index, operandCount);
}
inline bool FindEdgesCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    using namespace command_letters;
    return LookupCommand(kEdgesCommands, kEdgesCommandSlots, letter, index, operandCount);
}
inline bool FindCubicsCommand(char letter, uint32_t& index, uint32_t& operandCount) {
    using namespace command_letters;
    return LookupCommand(kCubicsCommands, kCubicsCommandSlots, letter, index, operandCount);
}

}  // namespace orvl
