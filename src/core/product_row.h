#pragma once

#include "core/json.h"

#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tagsmith {

// The field names of rows that came in together (one import, one stored list). Rows refer to
// their keys by number in a shared table instead of each holding its own copies: 100,000
// rows of twelve columns hold twelve key texts, not 1.2 million.
//
// A table only grows while its rows are being built (RowListBuilder); after that it is
// read-only and may be read from any thread.
class RowKeys {
public:
    std::size_t size() const { return m_names.size(); }
    std::string_view name(std::uint32_t id) const { return m_names[id]; }
    std::optional<std::uint32_t> find(std::string_view name) const;

    // The number of a key, added when new. Only while the table's rows are being built.
    std::uint32_t intern(std::string_view name);

    // A table with `name` added, shared by every row of this table that gains the same key
    // (a bulk edit of a new column gives 100,000 rows one new table, not one each).
    std::shared_ptr<const RowKeys> withKey(std::string_view name) const;

private:
    std::deque<std::string> m_names; // a deque: views of the names stay valid while it grows
    std::unordered_map<std::string_view, std::uint32_t> m_ids;
    mutable std::mutex m_extensionsMutex;
    mutable std::vector<std::pair<std::string, std::weak_ptr<const RowKeys>>> m_extensions;
};

class ProductRow;

// One field of a row, as the row's iteration gives it: valid while the row lives unchanged.
class RowField {
public:
    enum class Kind : std::uint8_t { Null, False, True, Integer, Unsigned, Float, Text, Container };

    std::string_view key() const { return m_key; }
    Kind kind() const { return m_kind; }
    bool isScalar() const { return m_kind != Kind::Null && m_kind != Kind::Container; }
    // The value as text (numbers in their shortest form, booleans true/false); none for null
    // and for lists and objects.
    std::optional<std::string> text() const;
    // The text of a text value without a copy; none for any other kind.
    std::optional<std::string_view> textView() const;
    Json json() const;

private:
    friend class ProductRow;
    friend class RowFieldIterator;
    friend class RowListBuilder;
    std::uint32_t m_keyId = 0;
    std::string_view m_key;
    Kind m_kind = Kind::Null;
    std::string_view m_payload; // text of texts, numbers and containers; the 8 bytes of a float
};

class RowFieldIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = RowField;
    using difference_type = std::ptrdiff_t;
    using pointer = const RowField*;
    using reference = const RowField&;

    RowFieldIterator() = default;
    const RowField& operator*() const { return m_field; }
    const RowField* operator->() const { return &m_field; }
    RowFieldIterator& operator++();
    RowFieldIterator operator++(int)
    {
        RowFieldIterator old = *this;
        ++*this;
        return old;
    }
    friend bool operator==(const RowFieldIterator& a, const RowFieldIterator& b) { return a.m_at == b.m_at; }

private:
    friend class ProductRow;
    RowFieldIterator(const RowKeys* keys, const char* at, const char* end);
    void decode();

    const RowKeys* m_keys = nullptr;
    const char* m_at = nullptr;   // the current field's start; `m_end` past the last
    const char* m_next = nullptr; // the following field's start
    const char* m_end = nullptr;
    RowField m_field;
};

// One data row: an open record of fields in the order they were first set, each a text, a
// number, a boolean, null or (rarely) a list or object. Unknown keys, key order and value
// kinds survive a round trip through JSON.
//
// The fields are packed into one block shared by copies (a copy costs a reference count; a
// change copies the block), with key names in a RowKeys table shared by the rows of an import.
class ProductRow {
public:
    ProductRow() = default;
    // The fields of a JSON object, in order; anything else gives a row without fields.
    explicit ProductRow(const Json& record);
    ProductRow(const ProductRow& other);
    ProductRow(ProductRow&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    ProductRow& operator=(const ProductRow& other);
    ProductRow& operator=(ProductRow&& other) noexcept;
    ~ProductRow();

    std::string id() const; // the "id" text, or empty
    // A value as text (numbers in their shortest form); none when absent or not a scalar.
    std::optional<std::string> value(std::string_view key) const;
    // A field; none when absent.
    std::optional<RowField> field(std::string_view key) const;
    bool contains(std::string_view key) const { return field(key).has_value(); }
    // A value as JSON (lists and objects too); none when absent.
    std::optional<Json> get(std::string_view key) const;
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    RowFieldIterator begin() const;
    RowFieldIterator end() const;

    // A new key is appended; an existing one keeps its place.
    void set(std::string_view key, const Json& value);
    void setText(std::string_view key, std::string_view text);
    // Whether the key was there.
    bool erase(std::string_view key);

    Json toJson() const;

    friend bool operator==(const ProductRow& a, const ProductRow& b);

private:
    friend class RowListBuilder;
    struct Block;
    explicit ProductRow(Block* block) : m_block(block) {}
    // A new block: the fields without `dropKey`, with `setKey` replaced in place or appended.
    void rebuild(std::optional<std::uint32_t> dropKey, std::optional<std::uint32_t> setKey, RowField::Kind kind,
                 std::string_view payload, std::shared_ptr<const RowKeys> table);

    Block* m_block = nullptr;
};

using ProductList = std::vector<ProductRow>;

// Builds rows over one shared key table: the rows of one import or one stored list.
class RowListBuilder {
public:
    RowListBuilder();

    // The number of a key in the shared table.
    std::uint32_t key(std::string_view name) { return m_keys->intern(name); }

    // Fields of the row being built, appended in order; the caller keeps keys distinct.
    void addText(std::uint32_t key, std::string_view text);
    void addValue(std::uint32_t key, const Json& value);
    void addField(std::uint32_t key, const RowField& field);
    ProductRow finishRow();

    // One row from a JSON object (fields in order); a non-object gives a row without fields.
    ProductRow row(const Json& record);

private:
    void add(std::uint32_t key, RowField::Kind kind, std::string_view payload);

    std::shared_ptr<RowKeys> m_keys;
    std::string m_payload;
    std::uint32_t m_count = 0;
};

} // namespace tagsmith
