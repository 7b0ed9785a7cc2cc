// Edited copies of constant row lists, made at compile time, for JSX entries
// whose element writes the table of a DKM entry with a small difference (a
// wrapper start, a default, a check more or less):
//
//   CopyRows<kDKMRows<dkm::entry::X>>()   the rows as an array to edit
//   WithOp(rows, op, row)                 every row of kind op replaced by row
//   InsertAfter(rows, op, row)            row inserted after the first row of kind op
//   Prepend(row, rows), Append(rows, row)
//   WithoutOp<Count>(rows, op)            the rows without those of kind op
//                                         (Count = CountWithout(rows, op))
//   WithDefaultText(rows, name, text)     the attribute `name` defaulting to text
//   AlwaysWritten(rows, names)            the attributes `names` without default
//   WithJSXIds(rows)                      element rows with the JSX id of their
//                                         element (the ids past 371 differ)
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "dkm/writer/dkm_rows.h"
#include "jsx/jsx_writer_state.h"

namespace orvl::jsx_rows {

template <const std::span<const DKMRow>& Rows>
consteval std::array<DKMRow, Rows.size()> CopyRows() {
    std::array<DKMRow, Rows.size()> out{};
    std::copy(Rows.begin(), Rows.end(), out.begin());
    return out;
}

template <std::size_t N>
consteval std::array<DKMRow, N> WithOp(std::array<DKMRow, N> rows, DKMOp op, DKMRow with) {
    for (DKMRow& r : rows)
        if (r.op == op) r = with;
    return rows;
}

template <std::size_t N>
consteval std::array<DKMRow, N + 1> InsertAfter(const std::array<DKMRow, N>& rows, DKMOp op,
                                                DKMRow row) {
    std::array<DKMRow, N + 1> out{};
    std::size_t k = 0;
    bool inserted = false;
    for (const DKMRow& r : rows) {
        out[k++] = r;
        if (!inserted && r.op == op) {
            out[k++] = row;
            inserted = true;
        }
    }
    if (!inserted) throw "no row of that kind";
    return out;
}

template <std::size_t N>
consteval std::array<DKMRow, N + 1> Prepend(DKMRow row, const std::array<DKMRow, N>& rows) {
    std::array<DKMRow, N + 1> out{};
    out[0] = row;
    std::copy(rows.begin(), rows.end(), out.begin() + 1);
    return out;
}

template <std::size_t N>
consteval std::array<DKMRow, N + 1> Append(const std::array<DKMRow, N>& rows, DKMRow row) {
    std::array<DKMRow, N + 1> out{};
    std::copy(rows.begin(), rows.end(), out.begin());
    out[N] = row;
    return out;
}

template <std::size_t N>
consteval std::size_t CountWithout(const std::array<DKMRow, N>& rows, DKMOp op) {
    std::size_t n = 0;
    for (const DKMRow& r : rows)
        if (r.op != op) ++n;
    return n;
}

template <std::size_t M, std::size_t N>
consteval std::array<DKMRow, M> WithoutOp(const std::array<DKMRow, N>& rows, DKMOp op) {
    std::array<DKMRow, M> out{};
    std::size_t k = 0;
    for (const DKMRow& r : rows)
        if (r.op != op) out[k++] = r;
    if (k != M) throw "count mismatch";
    return out;
}

consteval bool Names(const DKMRow& r, std::string_view name) {
    return r.name != nullptr && std::string_view(r.name, r.nameSize) == name;
}

template <std::size_t N>
consteval std::array<DKMRow, N> WithDefaultText(std::array<DKMRow, N> rows, std::string_view name,
                                                const char* text) {
    bool found = false;
    for (DKMRow& r : rows)
        if (Names(r, name)) {
            r = r.Default(text);
            found = true;
        }
    if (!found) throw "no attribute of that name";
    return rows;
}

template <std::size_t N>
consteval std::array<DKMRow, N> AlwaysWritten(std::array<DKMRow, N> rows,
                                              std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        bool found = false;
        for (DKMRow& r : rows)
            if (Names(r, name)) {
                r.when = DKMWhen::Always;
                r.defText = nullptr;
                found = true;
            }
        if (!found) throw "no attribute of that name";
    }
    return rows;
}

template <std::size_t N>
consteval std::array<DKMRow, N> WithJSXIds(std::array<DKMRow, N> rows) {
    for (DKMRow& r : rows)
        if ((r.op == DKMOp::Open || r.op == DKMOp::Close) && r.id >= kDKMFirstElementId)
            r.id = JSXElementId(DKMElementName.names[r.id - kDKMFirstElementId]);
    return rows;
}

// The rows of DKM entry K for the JSX element of the same name.
template <uint32_t K>
consteval auto JSXElementRows() {
    return WithJSXIds(CopyRows<kDKMRows<K>>());
}

}  // namespace orvl::jsx_rows
