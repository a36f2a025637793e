/*
 * Stores product rows as compact, reference-counted blocks whose fields name their keys by number
 * in a shared RowKeys table. RowListBuilder encodes fields into a buffer and cuts it into blocks
 * that share one table; RowFieldIterator decodes a block front to back, and lookups, conversion
 * and editing all go through it. A block's contents are not changed once a row holds it: an edit
 * writes a new block, so copies of a row stay as they were. Tables only gain keys, which keeps the
 * numbers in existing blocks valid.
 */
#include "core/product_row.h"

#include <atomic>
#include <charconv>
#include <cstring>
#include <new>

namespace tagsmith {

// A row's fields are packed one after another: a varint tag (key number times 8 plus the
// kind), then for texts, whole numbers and containers a varint length and the bytes, for a
// float its 8 bytes, for null and booleans nothing. Whole numbers are kept as their decimal
// text, which is what the painter and the grid read, and containers as their JSON text.
struct ProductRow::Block {
    // Starts at 1 for the row that takes the pointer from make. Each copy adds one and release
    // takes one off.
    std::atomic<std::uint32_t> refs{1};
    std::uint32_t count = 0;
    std::uint32_t bytes = 0;
    std::shared_ptr<const RowKeys> keys;

    // The payload follows the header in the same allocation. Its fields are not aligned, which is
    // why floats are read with memcpy.
    const char* payload() const { return reinterpret_cast<const char*>(this + 1); }
    char* payload() { return reinterpret_cast<char*>(this + 1); }

    // Copies the payload, so the caller may reuse its buffer at once. The block is placed in raw
    // memory, so it must be freed through release and not with a plain delete.
    static Block* make(std::shared_ptr<const RowKeys> keys, std::uint32_t count, std::string_view payload)
    {
        void* memory = ::operator new(sizeof(Block) + payload.size());
        auto* block = new (memory) Block;
        block->count = count;
        block->bytes = static_cast<std::uint32_t>(payload.size());
        block->keys = std::move(keys);
        if (!payload.empty())
            std::memcpy(block->payload(), payload.data(), payload.size());
        return block;
    }

    static void release(Block* block)
    {
        // fetch_sub returns the count before the subtraction, so 1 means this was the last holder.
        // The acquire-release order makes the other threads' use of the block finish before it is
        // destroyed.
        if (block && block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            block->~Block();
            ::operator delete(block);
        }
    }
};

namespace {

using Kind = RowField::Kind;
// Kind values must stay within 0 to 7; a larger one would run into the key number's bits.
constexpr int kKindBits = 3;

// Writes seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes
// 0xAC 0x02.
void appendVarint(std::string& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Moves the pointer past the number it reads. It has no end to check against, so it must stand at
// a number written by appendVarint. 0xAC 0x02 gives 44 + 2 * 128 = 300.
std::uint64_t readVarint(const char*& at)
{
    std::uint64_t value = 0;
    int shift = 0;
    for (;;) {
        const auto byte = static_cast<unsigned char>(*at++);
        value |= std::uint64_t(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return value;
        shift += 7;
    }
}

// Both appendField and decode ask this, so writer and reader agree on where a length stands. A new
// kind with variable size must be added here.
bool hasLength(Kind kind)
{
    return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Text || kind == Kind::Container;
}

// Appends one encoded field.
void appendField(std::string& out, std::uint32_t key, Kind kind, std::string_view payload)
{
    // Key numbers 0 to 15 fit a one-byte tag, since 15 * 8 + 7 = 127; from 16 on the tag takes two
    // bytes or more.
    appendVarint(out, (std::uint64_t(key) << kKindBits) | std::uint64_t(kind));
    if (hasLength(kind))
        appendVarint(out, payload.size());
    out.append(payload);
}

// The kind and payload a JSON value is kept as; `scratch` holds payload text made here.
Kind classify(const Json& value, std::string& scratch, std::string_view& payload)
{
    switch (value.type()) {
    case Json::value_t::boolean:
        return value.get<bool>() ? Kind::True : Kind::False;
    // Signed and unsigned numbers are kept as separate kinds, so json() gives back the same number
    // type, including unsigned values above the int64 range.
    case Json::value_t::number_integer:
        scratch = std::to_string(value.get<std::int64_t>());
        payload = scratch;
        return Kind::Integer;
    case Json::value_t::number_unsigned:
        scratch = std::to_string(value.get<std::uint64_t>());
        payload = scratch;
        return Kind::Unsigned;
    case Json::value_t::number_float: {
        const double number = value.get<double>();
        // The raw bytes keep the exact value, with no rounding through text.
        scratch.assign(reinterpret_cast<const char*>(&number), sizeof number);
        payload = scratch;
        return Kind::Float;
    }
    case Json::value_t::string:
        // Points into the value itself, while other payloads point into scratch, so both must
        // outlive the use of the payload.
        payload = value.get_ref<const std::string&>();
        return Kind::Text;
    case Json::value_t::array:
    case Json::value_t::object:
        // Replacing bad UTF-8 keeps a damaged value from throwing; parsed input is valid anyway.
        scratch = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        payload = scratch;
        return Kind::Container;
    default: // null, and the parser-internal kinds that never reach a record
        payload = {};
        return Kind::Null;
    }
}

// Reads back text that std::to_string wrote for the same type, so it fits. On a failed parse
// from_chars would leave the value at 0.
template <typename T> T parseWhole(std::string_view text)
{
    T value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

// --- RowKeys ---

std::optional<std::uint32_t> RowKeys::find(std::string_view name) const
{
    const auto it = m_ids.find(name);
    if (it == m_ids.end())
        return std::nullopt;
    return it->second;
}

// Numbers count up from 0 in the order names first appear, and a known name gets its old number
// back. The number is also the name's position in m_names.
std::uint32_t RowKeys::intern(std::string_view name)
{
    if (const auto it = m_ids.find(name); it != m_ids.end())
        return it->second;
    const auto id = static_cast<std::uint32_t>(m_names.size());
    m_names.emplace_back(name);
    m_ids.emplace(m_names.back(), id);
    return id;
}

// Gives a table with the name added and leaves this one alone, since other rows may use it. Names
// are interned in their old order and so keep their numbers: with id, name and price at 0, 1 and
// 2, a new key gets 3.
std::shared_ptr<const RowKeys> RowKeys::withKey(std::string_view name) const
{
    // A handful of recent extensions is enough to share tables across a bulk change.
    constexpr std::size_t kRememberedExtensions = 16;
    // The method is const, yet it changes the list of extensions, and rows on several threads may
    // share this table.
    const std::lock_guard lock(m_extensionsMutex);
    // Extensions are held weakly, so an entry helps only while someone still holds its table.
    // Setting the same new key on many rows then gives them one common table, provided the first
    // result is still in use.
    for (const auto& [key, table] : m_extensions) {
        if (key == name)
            if (auto shared = table.lock())
                return shared;
    }
    auto extended = std::make_shared<RowKeys>();
    for (const auto& existing : m_names)
        extended->intern(existing);
    extended->intern(name);
    // Expired entries go first, so a live one is pushed out only when 16 live ones remain. The
    // entry dropped is the oldest; rows using that table keep it, and only later sharing is lost.
    std::erase_if(m_extensions, [](const auto& entry) { return entry.second.expired(); });
    if (m_extensions.size() >= kRememberedExtensions)
        m_extensions.erase(m_extensions.begin());
    m_extensions.emplace_back(std::string(name), extended);
    return extended;
}

// --- RowField ---

std::optional<std::string> RowField::text() const
{
    // Whole numbers are already stored as decimal text, so they are copied like texts. Null and
    // containers have no cell text.
    switch (m_kind) {
    case Kind::Text:
    case Kind::Integer:
    case Kind::Unsigned:
        return std::string(m_payload);
    case Kind::Float: {
        double number = 0;
        std::memcpy(&number, m_payload.data(), sizeof number);
        return formatNumber(number);
    }
    case Kind::True:
        return std::string("true");
    case Kind::False:
        return std::string("false");
    default:
        return std::nullopt;
    }
}

std::optional<std::string_view> RowField::textView() const
{
    // Numbers are refused although their payload is text too. The view points into the row's block
    // and must not outlive it.
    if (m_kind != Kind::Text)
        return std::nullopt;
    return m_payload;
}

Json RowField::json() const
{
    switch (m_kind) {
    case Kind::Null:
        return nullptr;
    case Kind::False:
        return false;
    case Kind::True:
        return true;
    case Kind::Integer:
        return parseWhole<std::int64_t>(m_payload);
    case Kind::Unsigned:
        return parseWhole<std::uint64_t>(m_payload);
    case Kind::Float: {
        double number = 0;
        std::memcpy(&number, m_payload.data(), sizeof number);
        return number;
    }
    case Kind::Text:
        return std::string(m_payload);
    case Kind::Container:
        // Without exceptions; the text was written by dump in classify.
        return Json::parse(m_payload, nullptr, false);
    }
    return nullptr;
}

// --- RowFieldIterator ---

RowFieldIterator::RowFieldIterator(const RowKeys* keys, const char* at, const char* end)
    : m_keys(keys), m_at(at), m_end(end)
{
    decode();
}

void RowFieldIterator::decode()
{
    // The end position has no field to decode, and reading there would run past the payload.
    if (m_at == m_end)
        return;
    const char* at = m_at;
    const std::uint64_t tag = readVarint(at);
    // A tag of 42 splits into key 5 and kind 2, as 5 * 8 + 2 = 42.
    const auto kind = static_cast<Kind>(tag & ((1u << kKindBits) - 1));
    m_field.m_keyId = static_cast<std::uint32_t>(tag >> kKindBits);
    m_field.m_key = m_keys->name(m_field.m_keyId);
    m_field.m_kind = kind;
    std::size_t length = 0;
    if (hasLength(kind))
        length = static_cast<std::size_t>(readVarint(at));
    else if (kind == Kind::Float)
        length = sizeof(double);
    m_field.m_payload = std::string_view(at, length);
    // Remembered here so that the increment steps on without decoding the field again.
    m_next = at + length;
}

RowFieldIterator& RowFieldIterator::operator++()
{
    m_at = m_next;
    decode();
    return *this;
}

// --- ProductRow ---

ProductRow::ProductRow(const Json& record)
{
    // A row made this way gets a key table of its own. Rows made by one builder share a table,
    // which saves memory and makes comparing them cheaper.
    RowListBuilder builder;
    *this = builder.row(record);
}

ProductRow::ProductRow(const ProductRow& other) : m_block(other.m_block)
{
    // Relaxed order is enough: the other row already holds a reference, so the block cannot go
    // away meanwhile.
    if (m_block)
        m_block->refs.fetch_add(1, std::memory_order_relaxed);
}

ProductRow& ProductRow::operator=(const ProductRow& other)
{
    // The new reference is taken before the old one is dropped; otherwise assigning a row to
    // itself could free the block it is about to keep.
    if (other.m_block)
        other.m_block->refs.fetch_add(1, std::memory_order_relaxed);
    Block::release(m_block);
    m_block = other.m_block;
    return *this;
}

ProductRow& ProductRow::operator=(ProductRow&& other) noexcept
{
    // Without this test, moving a row onto itself would release its block and leave it empty.
    if (this != &other) {
        Block::release(m_block);
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

ProductRow::~ProductRow() { Block::release(m_block); }

RowFieldIterator ProductRow::begin() const
{
    if (!m_block)
        return {};
    return RowFieldIterator(m_block->keys.get(), m_block->payload(), m_block->payload() + m_block->bytes);
}

RowFieldIterator ProductRow::end() const
{
    if (!m_block)
        return {};
    const char* end = m_block->payload() + m_block->bytes;
    return RowFieldIterator(m_block->keys.get(), end, end);
}

std::size_t ProductRow::size() const { return m_block ? m_block->count : 0; }

std::optional<RowField> ProductRow::field(std::string_view key) const
{
    if (!m_block)
        return std::nullopt;
    // The shared table may know keys this row lacks, so a found number does not yet mean a found
    // field. An unknown name spares the scan, and the scan compares numbers instead of names.
    const auto id = m_block->keys->find(key);
    if (!id)
        return std::nullopt;
    for (auto it = begin(), last = end(); it != last; ++it)
        if (it->m_keyId == *id)
            return *it;
    return std::nullopt;
}

std::string ProductRow::id() const
{
    const auto f = field("id");
    // Only a text counts as an id: a numeric id of 12 gives an empty string.
    const auto text = f ? f->textView() : std::nullopt;
    return text ? std::string(*text) : std::string();
}

std::optional<std::string> ProductRow::value(std::string_view key) const
{
    const auto f = field(key);
    // Null and container values give nothing, just like a missing key; get tells them apart.
    return f ? f->text() : std::nullopt;
}

std::optional<Json> ProductRow::get(std::string_view key) const
{
    const auto f = field(key);
    if (!f)
        return std::nullopt;
    return f->json();
}

// Writes a new block from the old fields, leaving out dropKey and replacing or adding setKey. The
// table must contain all key numbers of the old block as well as setKey.
void ProductRow::rebuild(std::optional<std::uint32_t> dropKey, std::optional<std::uint32_t> setKey, Kind kind,
                         std::string_view payload, std::shared_ptr<const RowKeys> table)
{
    std::string out;
    // The 16 spare bytes cover the tag and length of one added field: a tag has at most 35 bits,
    // or five bytes, and a length takes at most ten.
    out.reserve((m_block ? m_block->bytes : 0) + payload.size() + 16);
    std::uint32_t count = 0;
    bool placed = false;
    if (m_block) {
        for (auto it = begin(), last = end(); it != last; ++it) {
            // A table only grows, so the numbers of the old table hold in the new one.
            const std::uint32_t key = it->m_keyId;
            // An unset dropKey never equals a number, so nothing is skipped then.
            if (key == dropKey)
                continue;
            // A replaced field keeps its place in the order; a new one goes to the end.
            if (setKey && key == *setKey) {
                appendField(out, key, kind, payload);
                placed = true;
            } else {
                appendField(out, key, it->kind(), it->m_payload);
            }
            ++count;
        }
    }
    if (setKey && !placed) {
        appendField(out, *setKey, kind, payload);
        ++count;
    }
    // Made before the old block is released, so a failed allocation leaves the row as it was.
    Block* replacement = Block::make(std::move(table), count, out);
    Block::release(m_block);
    m_block = replacement;
}

void ProductRow::set(std::string_view key, const Json& value)
{
    std::string scratch;
    std::string_view payload;
    const Kind kind = classify(value, scratch, payload);
    std::shared_ptr<const RowKeys> table;
    if (m_block) {
        table = m_block->keys;
        // A known key keeps the shared table; only a new name needs an extended one.
        if (!table->find(key))
            table = table->withKey(key);
    } else {
        auto fresh = std::make_shared<RowKeys>();
        fresh->intern(key);
        table = std::move(fresh);
    }
    // Looked up beforehand because the table is moved into the call. The key is in the table on
    // every path above, so the result is never empty.
    const auto id = *table->find(key);
    rebuild(std::nullopt, id, kind, payload, std::move(table));
}

void ProductRow::setText(std::string_view key, std::string_view text)
{
    set(key, Json(std::string(text)));
}

bool ProductRow::erase(std::string_view key)
{
    const auto f = field(key);
    if (!f)
        return false;
    // The table keeps the erased name, since other rows may use it. Erasing the last field leaves
    // a block with no fields.
    rebuild(f->m_keyId, std::nullopt, Kind::Null, {}, m_block->keys);
    return true;
}

Json ProductRow::toJson() const
{
    Json record = Json::object();
    // An ordered_json object is a vector of pairs underneath, and the cast reaches that vector.
    // Its own insertion would compare each new key with those already present.
    auto& entries = static_cast<Json::object_t::Container&>(record.get_ref<Json::object_t&>());
    entries.reserve(size());
    // Keys are distinct, so entries are appended without searching.
    for (const RowField& f : *this)
        entries.emplace_back(std::string(f.key()), f.json());
    return record;
}

bool operator==(const ProductRow& a, const ProductRow& b)
{
    if (a.m_block == b.m_block)
        return true;
    // A row without a block and one whose block has no fields both have size 0 and can be equal.
    if (a.size() != b.size())
        return false;
    // Bytes can be compared only under the same table, because a key number means nothing outside
    // it. Differing bytes do not settle the matter: 5 and 5.0 are encoded differently but are
    // equal as JSON, so the slower comparison decides.
    if (a.m_block && b.m_block && a.m_block->keys == b.m_block->keys && a.m_block->bytes == b.m_block->bytes &&
        std::memcmp(a.m_block->payload(), b.m_block->payload(), a.m_block->bytes) == 0)
        return true;
    return a.toJson() == b.toJson();
}

// --- RowListBuilder ---

RowListBuilder::RowListBuilder() : m_keys(std::make_shared<RowKeys>()) {}

// Fields appear in the row in the order they are added. A key must be added at most once per row,
// as toJson relies on distinct keys.
void RowListBuilder::add(std::uint32_t key, Kind kind, std::string_view payload)
{
    appendField(m_payload, key, kind, payload);
    ++m_count;
}

void RowListBuilder::addText(std::uint32_t key, std::string_view text) { add(key, Kind::Text, text); }

void RowListBuilder::addValue(std::uint32_t key, const Json& value)
{
    std::string scratch;
    std::string_view payload;
    const Kind kind = classify(value, scratch, payload);
    add(key, kind, payload);
}

// Copies the encoded payload without decoding it. The key must be a number from this builder's
// table, which may differ from the number the field had in its own row.
void RowListBuilder::addField(std::uint32_t key, const RowField& field) { add(key, field.m_kind, field.m_payload); }

ProductRow RowListBuilder::finishRow()
{
    // The block holds the same table the builder goes on using, so keys met in later rows extend
    // it without disturbing this row.
    ProductRow row(ProductRow::Block::make(m_keys, m_count, m_payload));
    // Reset so that the next row starts empty.
    m_payload.clear();
    m_count = 0;
    return row;
}

ProductRow RowListBuilder::row(const Json& record)
{
    // Anything but an object gives a row without fields. With id as key 0 and qty as key 1, the
    // parsed record {"id":"a7","qty":3} packs into seven bytes: tag, length 2, "a7", then tag,
    // length 1, "3".
    if (record.is_object())
        for (const auto& [key, value] : record.items())
            addValue(this->key(key), value);
    return finishRow();
}

} // namespace tagsmith
