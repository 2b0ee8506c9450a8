/*
 * Turns a stream of typed binary records into a graph of objects, and a graph back into such a
 * stream. Reader goes through the input once with its own stack of unfinished objects, checks
 * counts against the limits and the bytes left, and resolves references after the message end,
 * since they may point forward. Writer starts at the root and writes objects in the order their
 * references are first met, under new ids, so what the root does not reach is left out. Bad input
 * is thrown as a ReadFailure, which read turns into the error of its result.
 */
#include "game/records/Nrbf.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace tarnvale::nrbf {

// ---- Values and graph --------------------------------------------------------------------

Value Value::single(float f) { return primitive(PrimitiveType::Single, std::bit_cast<uint32_t>(f)); }

// Signed values are kept sign-extended to 64 bits by the reader, so one cast serves every width:
// an SByte byte 0xFF is stored as all ones and comes back as -1. Booleans, characters and dates
// are no integers here and give nullopt.
std::optional<int64_t> Value::asInteger() const {
  if (kind != Kind::Primitive) return std::nullopt;
  switch (type) {
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Int64: return static_cast<int64_t>(bits);
    case PrimitiveType::UInt64:
      // A value above the int64_t maximum would turn negative in the cast, so it is refused
      // instead.
      if (bits > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
      return static_cast<int64_t>(bits);
    default: return std::nullopt;
  }
}

std::optional<bool> Value::asBool() const {
  if (kind != Kind::Primitive || type != PrimitiveType::Boolean) return std::nullopt;
  return bits != 0;
}

std::optional<double> Value::asReal() const {
  if (kind != Kind::Primitive) return std::nullopt;
  // A Single sits as its bit pattern in the low 32 bits; it is reinterpreted, not converted from
  // an integer.
  if (type == PrimitiveType::Single) return std::bit_cast<float>(static_cast<uint32_t>(bits));
  if (type == PrimitiveType::Double) return std::bit_cast<double>(bits);
  return std::nullopt;
}

std::optional<uint64_t> Value::asDateTime() const {
  if (kind != Kind::Primitive || type != PrimitiveType::DateTime) return std::nullopt;
  return bits;
}

int ClassInfo::memberIndex(std::string_view member) const {
  for (size_t i = 0; i < memberNames.size(); ++i)
    if (memberNames[i] == member) return static_cast<int>(i);
  return -1;
}

// The memory for values sits behind a pointer, so its address stays the same when the graph itself
// is moved and the objects' lists remain valid.
Graph::Graph() : memory_(std::make_unique<std::pmr::monotonic_buffer_resource>(2048)) {}

Graph& Graph::operator=(Graph&& other) noexcept {
  if (this != &other) {
    // Drop the objects before the memory their values came from.
    objects_.clear();
    // The memory changes hands together with the objects that use it; taking only one of the two
    // would leave their values in memory owned by another graph.
    memory_ = std::move(other.memory_);
    rootId = other.rootId;
    classes = std::move(other.classes);
    objects_ = std::move(other.objects_);
    dense_ = std::move(other.dense_);
    sparse_ = std::move(other.sparse_);
    nextId_ = other.nextId_;
  }
  return *this;
}

Object Graph::newInstance(uint32_t classIndex, int32_t id) const {
  // Built through newArray so that instances and arrays alike draw their value lists from this
  // graph's memory.
  Object o = newArray(id);
  o.isArray = false;
  o.classIndex = classIndex;
  return o;
}

Object Graph::newArray(int32_t id) const {
  Object o(memory_.get());
  o.id = id;
  o.isArray = true;
  return o;
}

uint32_t Graph::addClass(ClassInfo info) {
  classes.push_back(std::move(info));
  return static_cast<uint32_t>(classes.size() - 1);
}

// Takes the object in and returns its id. Id 0 asks for a free one, and a return of 0 means the id
// was already in use and nothing was added.
int32_t Graph::add(Object&& object) {
  if (object.id == 0) {
    while (indexOf(nextId_) >= 0) ++nextId_;
    object.id = nextId_++;
  }
  const int32_t id = object.id;
  if (indexOf(id) >= 0) return 0;
  const auto position = static_cast<uint32_t>(objects_.size());
  if (id >= 0 && id < kDenseIds) {
    if (static_cast<size_t>(id) >= dense_.size())
      dense_.resize(std::min<size_t>(kDenseIds, std::max<size_t>(static_cast<size_t>(id) + 1, dense_.size() * 2)));
    // Stored one higher than the position, so the zeros a resize fills in mean "no object";
    // indexOf takes the 1 off again and gets -1 for them.
    dense_[static_cast<size_t>(id)] = position + 1;
  } else {
    sparse_.emplace(id, position);
  }
  objects_.push_back(std::move(object));
  return id;
}

// Position of an object in the list, or -1. Negative ids and those from kDenseIds up live in the
// map, so one huge id does not blow up the table.
int64_t Graph::indexOf(int32_t id) const {
  if (id >= 0 && id < kDenseIds) {
    if (static_cast<size_t>(id) >= dense_.size()) return -1;
    return static_cast<int64_t>(dense_[static_cast<size_t>(id)]) - 1;
  }
  const auto it = sparse_.find(id);
  return it == sparse_.end() ? int64_t{-1} : static_cast<int64_t>(it->second);
}

const Object* Graph::find(int32_t id) const {
  const int64_t i = indexOf(id);
  return i < 0 ? nullptr : &objects_[static_cast<size_t>(i)];
}

Object* Graph::find(int32_t id) {
  const int64_t i = indexOf(id);
  return i < 0 ? nullptr : &objects_[static_cast<size_t>(i)];
}

std::string Graph::describe(const Object& o) const {
  if (!o.isArray) return classOf(o).name;
  switch (o.element.binary) {
    case BinaryType::Primitive:
      return "an array of primitive type " + std::to_string(static_cast<int>(o.element.primitive));
    case BinaryType::String: return "an array of strings";
    case BinaryType::SystemClass:
    case BinaryType::Class: return "an array of " + o.element.className;
    default: return "an array of objects";
  }
}

std::string ReadError::describe() const {
  std::string s = "byte " + std::to_string(offset);
  // The kind is negative when the input ended before a kind byte could be read, and is then left
  // out.
  if (recordKind >= 0) s += ", record kind " + std::to_string(recordKind);
  return s + ": " + message;
}

// ---- Reader ------------------------------------------------------------------------------

namespace {

// Carries an error from any depth of Reader up to read, the one place that catches it.
struct ReadFailure {
  ReadError error;
};

bool isRawPrimitive(uint8_t t) { return t >= 1 && t <= 16 && t != 4; }

// Smallest encoding of one raw value, for checking an element count against what remains.
size_t minRawSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    // One byte covers the rest: a Decimal, for instance, takes at least its length byte, and a
    // Char at least one byte of UTF-8.
    default: return 1;
  }
}

// Reads one stream into one graph and is then used up, as run moves the graph out. Nesting in the
// input lands on stack_ and not in recursive calls, so deep input meets maxDepth rather than the
// end of the call stack.
class Reader {
 public:
  Reader(std::span<const uint8_t> in, const ReadLimits& limits) : in_(in), limits_(limits) {}

  Graph run() {
    if (in_.size() > limits_.maxBytes)
      fail("input of " + std::to_string(in_.size()) + " bytes is larger than any save");
    // Every object record takes at least nine bytes; a real file is mostly object records.
    graph_.reserve(std::min(in_.size() / 16, limits_.maxObjects));
    readHeader();
    while (true) {
      // With no unfinished object the next bytes are a record of their own; otherwise they belong
      // to the innermost unfinished object.
      if (stack_.empty()) {
        if (readTopLevelRecord()) break;
      } else {
        readNextValue();
      }
    }
    resolveReferences();
    const Object* root = graph_.root();
    if (!root) {
      // The failure belongs to no record just read, so the error is set back to the header at byte
      // 0, which names the root.
      recordStart_ = 0;
      kind_ = 0;
      fail("the root object " + std::to_string(graph_.rootId) + " is not in the file");
    }
    return std::move(graph_);
  }

 private:
  // An object whose values are still being read: `next` is the slot to fill, `count` the number of
  // slots.
  struct Frame {
    uint32_t object;  // index into the graph's objects
    uint32_t next;
    uint32_t count;
  };
  // A reference to be checked at the end; the offset is kept so that an error can still name the
  // record it stood in.
  struct PendingRef {
    size_t offset;
    uint32_t object;
    uint32_t slot;
  };

  // Reports the start and kind of the current record, not the exact byte where reading stopped.
  [[noreturn]] void fail(std::string message) const {
    throw ReadFailure{ReadError{recordStart_, kind_, std::move(message)}};
  }

  // Cannot wrap below zero, because pos_ moves on only after need has checked the bytes.
  size_t remaining() const { return in_.size() - pos_; }

 public:
  size_t consumed() const { return pos_; }

 private:
  void need(size_t n, const char* what) const {
    // Compared with what remains instead of adding to pos_, so a huge n cannot overflow the sum.
    if (n > remaining()) fail(std::string("the file ends inside ") + what);
  }

  uint8_t u8(const char* what) {
    need(1, what);
    return in_[pos_++];
  }
  uint64_t le(size_t n, const char* what) {
    need(n, what);
    uint64_t v = 0;
    // Lowest byte first whatever the machine's own order: 2C 01 00 00 gives 0x2C + (0x01 << 8) =
    // 300.
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(in_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  int32_t i32(const char* what) { return static_cast<int32_t>(static_cast<uint32_t>(le(4, what))); }

  int32_t count(const char* what) {
    const int32_t n = i32(what);
    if (n < 0) fail(std::string("negative ") + what + " " + std::to_string(n));
    return n;
  }

  // The length comes in groups of seven bits, lowest first, with the top bit set while more
  // follow: AC 02 gives 44 + (2 << 7) = 300.
  std::string lengthPrefixed(const char* what) {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t b = u8(what);
      // The fifth byte may add only three bits, for 31 in all. The mask also covers its "more
      // follows" bit, so the loop ends after five bytes at the latest.
      if (shift == 28 && (b & 0xF8) != 0) fail(std::string("bad length of ") + what);
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    // Checked before the string is made, so a false length cannot ask for memory the input does
    // not back.
    need(length, what);
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), length);
    pos_ += length;
    return s;
  }

  void startRecord() {
    recordStart_ = pos_;
    // Cleared first, so that an input ending right here is not reported with the kind of the
    // record before.
    kind_ = -1;
    kind_ = u8("a record");
  }

  void readHeader() {
    startRecord();
    if (kind_ != 0) fail("not a save file: it does not open with a stream header");
    graph_.rootId = i32("the stream header");
    i32("the stream header");  // header id: carries nothing for plain object graphs
    const int32_t major = i32("the stream header");
    const int32_t minor = i32("the stream header");
    if (major != 1 || minor != 0)
      fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
  }

  void readLibrary() {
    const int32_t id = i32("a library record");
    std::string name = lengthPrefixed("a library name");
    // try_emplace leaves an existing entry alone and says so, which is how a second definition of
    // the id is noticed.
    if (!libraries_.try_emplace(id, std::move(name)).second)
      fail("library id " + std::to_string(id) + " defined twice");
  }

  // A library has to be defined before the record that names it; unlike object references, these
  // are not put off to the end.
  const std::string& library(int32_t id) const {
    const auto it = libraries_.find(id);
    if (it == libraries_.end()) fail("unknown library id " + std::to_string(id));
    return it->second;
  }

  // Returns true at the message end.
  bool readTopLevelRecord() {
    startRecord();
    switch (static_cast<RecordKind>(kind_)) {
      case RecordKind::BinaryLibrary: readLibrary(); return false;
      case RecordKind::MessageEnd: return true;
      case RecordKind::BinaryObjectString: {
        const int32_t id = i32("a string record");
        // The text goes only into the string table and is no object of the graph; references to
        // its id are replaced by the text at the end.
        addString(id, lengthPrefixed("a string"));
        return false;
      }
      default:
        if (isObjectRecord(kind_)) {
          readObjectRecord();
          return false;
        }
        if (isKnownKind(kind_)) fail("this record kind cannot stand outside an object");
        fail("unknown record kind");
    }
  }

  // Chooses between two error texts only: a kind of the format in the wrong place, or no kind of
  // the format at all.
  static bool isKnownKind(int k) { return (k >= 0 && k <= 17) || k == 21 || k == 22; }

  static bool isObjectRecord(int k) {
    switch (static_cast<RecordKind>(k)) {
      case RecordKind::ClassWithId:
      case RecordKind::SystemClassWithMembers:
      case RecordKind::ClassWithMembers:
      case RecordKind::SystemClassWithMembersAndTypes:
      case RecordKind::ClassWithMembersAndTypes:
      case RecordKind::BinaryArray:
      case RecordKind::ArraySinglePrimitive:
      case RecordKind::ArraySingleObject:
      case RecordKind::ArraySingleString: return true;
      default: return false;
    }
  }

  // Taken by value and moved into the table (the check misses the move in try_emplace).
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  void addString(int32_t id, std::string s) {
    countObject();
    if (id == 0) fail("object id 0 stands for no object");
    // Strings and objects share one range of ids but live in two tables, so both have to be free
    // of it; insert checks the same from the other side.
    if (graph_.find(id) || !strings_.try_emplace(id, std::move(s)).second)
      fail("object id " + std::to_string(id) + " used twice");
  }

  void countObject() {
    // Strings count toward the object limit too, as both come through here.
    if (++objectCount_ > limits_.maxObjects) fail("more objects than any save holds");
  }

  void reserveValues(uint64_t n) {
    // Written as a subtraction because totalValues_ stays within the limit: with a limit of 100
    // and 90 used, 20 more fail against the 10 left, and no sum can wrap.
    if (n > limits_.maxValues - totalValues_) fail("more values than any save holds (" + std::to_string(n) + " more)");
    totalValues_ += static_cast<size_t>(n);
  }

  uint32_t insert(Object o) {
    countObject();
    const int32_t id = o.id;
    // Refused before Graph::add sees it, which would take 0 as a wish for a fresh id and accept
    // the object.
    if (id == 0) fail("object id 0 stands for no object");
    if (strings_.count(id) != 0 || graph_.add(std::move(o)) == 0)
      fail("object id " + std::to_string(id) + " used twice");
    // The position and not a pointer is handed back, since later objects may make the list move.
    return static_cast<uint32_t>(graph_.objects().size() - 1);
  }

  void pushFrame(uint32_t object, size_t n) {
    // An object without values is complete already and needs no frame.
    if (n == 0) return;
    if (stack_.size() >= limits_.maxDepth) fail("objects nested deeper than any save");
    stack_.push_back(Frame{object, 0, static_cast<uint32_t>(n)});
  }

  PrimitiveType rawType(uint8_t t) const {
    if (!isRawPrimitive(t)) fail("primitive type " + std::to_string(t) + " has no value form");
    return static_cast<PrimitiveType>(t);
  }

  TypeSpec readTypeInfo(BinaryType b) {
    TypeSpec t;
    t.binary = b;
    switch (b) {
      case BinaryType::Primitive:
      // Only primitives and classes carry more than the type byte: the primitive's code, or a
      // class name, followed by a library id for classes that are not the runtime's own.
      case BinaryType::PrimitiveArray: t.primitive = rawType(u8("member types")); break;
      case BinaryType::SystemClass: t.className = lengthPrefixed("a class name"); break;
      case BinaryType::Class:
        t.className = lengthPrefixed("a class name");
        t.library = library(i32("member types"));
        break;
      default: break;
    }
    return t;
  }

  BinaryType binaryType(uint8_t b) const {
    if (b > 7) fail("unknown member type " + std::to_string(b));
    return static_cast<BinaryType>(b);
  }

  ClassInfo readClassInfo(int32_t& id) {
    id = i32("a class record");
    ClassInfo info;
    info.name = lengthPrefixed("a class name");
    const int32_t n = count("member count");
    // Each name takes at least its length byte, so more members than bytes left cannot be true;
    // this is checked before the reserve below.
    if (static_cast<size_t>(n) > limits_.maxMembers || static_cast<size_t>(n) > remaining())
      fail("member count " + std::to_string(n) + " is more than the file can hold");
    info.memberNames.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) info.memberNames.push_back(lengthPrefixed("a member name"));
    return info;
  }

  void readMemberTypes(ClassInfo& info) {
    const size_t n = info.memberNames.size();
    need(n, "member types");
    std::vector<BinaryType> kinds(n);
    // The stream holds all type bytes first and the extra details after them, hence two passes;
    // reading both in one loop would mix them up.
    for (size_t i = 0; i < n; ++i) kinds[i] = binaryType(u8("member types"));
    info.memberTypes.reserve(n);
    for (size_t i = 0; i < n; ++i) info.memberTypes.push_back(readTypeInfo(kinds[i]));
  }

  Value readRaw(PrimitiveType t) {
    const char* what = "a primitive value";
    switch (t) {
      case PrimitiveType::Boolean: return Value::boolean(u8(what) != 0);
      case PrimitiveType::Byte: return Value::primitive(t, u8(what));
      case PrimitiveType::SByte:
        // Through the signed type first, so that the sign fills all 64 bits as asInteger expects.
        return Value::primitive(t, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(u8(what)))));
      case PrimitiveType::Int16:
        return Value::primitive(t, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int16_t>(le(2, what)))));
      case PrimitiveType::UInt16: return Value::primitive(t, le(2, what));
      case PrimitiveType::Int32:
        return Value::primitive(t, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(le(4, what)))));
      case PrimitiveType::UInt32:
      case PrimitiveType::Single: return Value::primitive(t, le(4, what));
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime: return Value::primitive(t, le(8, what));
      case PrimitiveType::Char: return Value::primitive(t, readUtf8Char());
      case PrimitiveType::Decimal: {
        // A Decimal travels as text, so its value sits in `text` and its bits stay 0.
        Value v = Value::primitive(t, 0);
        v.text = lengthPrefixed("a decimal");
        return v;
      }
      default: fail("primitive type " + std::to_string(static_cast<int>(t)) + " has no value form");
    }
  }

  // Decodes one UTF-8 character: the lead byte tells how many more follow, and each adds six bits.
  // E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
  uint32_t readUtf8Char() {
    const uint8_t lead = u8("a character");
    if (lead < 0x80) return lead;
    size_t extra = 0;
    uint32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07;
    else fail("bad character encoding");
    for (size_t i = 0; i < extra; ++i) {
      const uint8_t b = u8("a character");
      if ((b & 0xC0) != 0x80) fail("bad character encoding");
      cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
  }

  // A class or array record; its values are read inline (primitive arrays) or by frames.
  // Returns the new object's id.
  int32_t readObjectRecord() {
    const auto kind = static_cast<RecordKind>(kind_);
    Object o = graph_.newInstance(0);
    switch (kind) {
      case RecordKind::ClassWithId: {
        o.id = i32("a class record");
        const int32_t metadata = i32("a class record");
        // This short form names an earlier object and takes over its class, so that object must
        // have been read already and must not be an array.
        const Object* described = graph_.find(metadata);
        if (!described || described->isArray)
          fail("class-with-id names object " + std::to_string(metadata) + ", which has no class");
        o.classIndex = described->classIndex;
        break;
      }
      case RecordKind::SystemClassWithMembers:
      case RecordKind::ClassWithMembers:
      case RecordKind::SystemClassWithMembersAndTypes:
      case RecordKind::ClassWithMembersAndTypes: {
        ClassInfo info = readClassInfo(o.id);
        // For the two forms without types memberTypes stays empty, and readNextValue then expects
        // a full record for every member.
        if (kind == RecordKind::SystemClassWithMembersAndTypes || kind == RecordKind::ClassWithMembersAndTypes)
          readMemberTypes(info);
        if (kind == RecordKind::ClassWithMembers || kind == RecordKind::ClassWithMembersAndTypes) {
          info.library = library(i32("a class record"));
          // A library named by an empty string would read back as one of the runtime's own classes.
          if (info.library.empty()) fail("library of class " + info.name + " has an empty name");
        }
        o.classIndex = graph_.addClass(std::move(info));
        break;
      }
      default: return readArrayRecord(kind);
    }
    const size_t n = graph_.classes[o.classIndex].memberNames.size();
    reserveValues(n);
    // Values are appended as they are read, so memory follows the bytes actually present.
    o.values.reserve(std::min(n, remaining()));
    const int32_t id = o.id;
    // The object enters the graph before its values are read, so that records nested in it can
    // already name it. The id was copied above because the object is moved away here.
    const uint32_t index = insert(std::move(o));
    pushFrame(index, n);
    return id;
  }

  int32_t readArrayRecord(RecordKind kind) {
    Object o = graph_.newArray();
    o.id = i32("an array record");
    uint64_t elements = 0;
    if (kind == RecordKind::BinaryArray) {
      const uint8_t shape = u8("an array record");
      if (shape > 5) fail("unknown array shape " + std::to_string(shape));
      o.shape = static_cast<ArrayShape>(shape);
      const int32_t rank = count("array rank");
      const bool multi = o.shape == ArrayShape::Rectangular || o.shape == ArrayShape::RectangularOffset;
      // Only the two rectangular shapes may have more than one dimension; any other shape must
      // have rank 1.
      if (rank < 1 || static_cast<size_t>(rank) > limits_.maxRank || (!multi && rank != 1))
        fail("array rank " + std::to_string(rank) + " does not fit its shape");
      need(static_cast<size_t>(rank) * 4, "array lengths");
      elements = 1;
      for (int32_t i = 0; i < rank; ++i) {
        const int32_t len = count("array length");
        o.lengths.push_back(len);
        elements *= static_cast<uint64_t>(len);
        // Tested after each length and not once at the end, so the product is stopped before it
        // can grow on and wrap. Lengths 3 and 4 give 12 elements.
        if (elements > limits_.maxValues) fail("array of more elements than any save holds");
      }
      if (o.shape >= ArrayShape::SingleOffset) {
        need(static_cast<size_t>(rank) * 4, "array lower bounds");
        for (int32_t i = 0; i < rank; ++i) o.lowerBounds.push_back(i32("array lower bounds"));
      }
      o.element = readTypeInfo(binaryType(u8("an array record")));
    } else {
      const int32_t len = count("array length");
      o.lengths.push_back(len);
      elements = static_cast<uint64_t>(len);
      if (kind == RecordKind::ArraySinglePrimitive) o.element = TypeSpec::ofPrimitive(rawType(u8("an array record")));
      else if (kind == RecordKind::ArraySingleString) o.element = TypeSpec::ofString();
      else o.element = TypeSpec{};
    }
    reserveValues(elements);
    const bool raw = o.element.binary == BinaryType::Primitive;
    // Raw elements take at least minRawSize bytes each; element records may fold runs of
    // nulls, so those arrays are bounded by the value limit alone.
    if (raw && elements > remaining() / minRawSize(o.element.primitive))
      fail("array of " + std::to_string(elements) + " elements is longer than the file");
    // Capped by the bytes left, as a short run of nulls may stand for a very large count.
    o.values.reserve(static_cast<size_t>(std::min<uint64_t>(elements, remaining())));
    if (raw)
      for (uint64_t i = 0; i < elements; ++i) o.values.push_back(readRaw(o.element.primitive));
    const int32_t id = o.id;
    const uint32_t index = insert(std::move(o));
    // Raw elements have been read above, so only arrays of records still need a frame.
    if (!raw) pushFrame(index, static_cast<size_t>(elements));
    return id;
  }

  // Does one step for the innermost object: fills a slot or several, opens a nested object, reads
  // a library record in between, or drops the frame when it is full.
  void readNextValue() {
    Frame& top = stack_.back();
    if (top.next == top.count) {
      stack_.pop_back();
      return;
    }
    // Copied out of the frame, because a nested object pushes onto stack_ and may move it, which
    // would leave `top` dangling.
    const uint32_t objectIndex = top.object;
    const uint32_t slot = top.next;
    const uint32_t left = top.count - top.next;
    {
      const Object& o = graph_.objectAt(objectIndex);
      const TypeSpec* type = nullptr;
      if (o.isArray) type = &o.element;
      else if (const ClassInfo& c = graph_.classOf(o); !c.memberTypes.empty()) type = &c.memberTypes[slot];
      // A member or element declared primitive stands in the stream as its bare value, with no
      // kind byte before it.
      if (type && type->binary == BinaryType::Primitive) {
        const PrimitiveType p = type->primitive;
        Value v = readRaw(p);
        graph_.objectAt(objectIndex).values.push_back(std::move(v));
        ++stack_.back().next;
        return;
      }
    }
    startRecord();
    Value v;
    uint32_t advance = 1;
    switch (static_cast<RecordKind>(kind_)) {
      case RecordKind::BinaryLibrary: readLibrary(); return;  // the slot is still to come
      case RecordKind::BinaryObjectString: {
        const int32_t id = i32("a string record");
        std::string s = lengthPrefixed("a string");
        // Kept in the table as well as in the value, since later references may name this string
        // by its id.
        addString(id, s);
        v = Value::string(std::move(s));
        break;
      }
      case RecordKind::MemberReference: {
        // A placeholder for now: the target may come later in the stream, or be a string whose
        // text has to take its place.
        v = Value::reference(i32("a reference"));
        refs_.push_back(PendingRef{recordStart_, objectIndex, slot});
        break;
      }
      case RecordKind::ObjectNull: break;
      case RecordKind::ObjectNullMultiple256:
      case RecordKind::ObjectNullMultiple: {
        // Kind 13 holds its count in one byte, the other form in four. A run must fit the slots
        // left: 4 nulls fail where 3 values remain.
        const int64_t n = kind_ == 13 ? u8("a null run") : count("null count");
        if (n < 1 || n > left)
          fail("run of " + std::to_string(n) + " nulls where " + std::to_string(left) + " values remain");
        advance = static_cast<uint32_t>(n);
        break;
      }
      case RecordKind::MemberPrimitiveTyped: v = readRaw(rawType(u8("a typed primitive"))); break;
      case RecordKind::MessageEnd: fail("message end inside an object");
      default:
        if (isObjectRecord(kind_)) {
          // Claim the slot before the nested object pushes its own frame.
          stack_.back().next += 1;
          const int32_t id = readObjectRecord();
          // Looked up again by position, as the nested object may have moved the list. The
          // reference is added before any later frame step reads on, so the values keep the order
          // of the slots.
          graph_.objectAt(objectIndex).values.push_back(Value::reference(id));
          return;
        }
        if (isKnownKind(kind_)) fail("this record kind cannot stand for a value");
        fail("unknown record kind");
    }
    ValueList& values = graph_.objectAt(objectIndex).values;
    // A run adds several default values at once, and a default Value is null.
    if (advance == 1) values.push_back(std::move(v));
    else values.resize(values.size() + advance);
    stack_.back().next += advance;
  }

  void resolveReferences() {
    for (const PendingRef& r : refs_) {
      // The slot number serves as an index because every slot has added exactly one value, a run
      // of nulls one for each.
      Value& v = graph_.objectAt(r.object).values[r.slot];
      const int32_t id = v.referenceId();
      if (const auto s = strings_.find(id); s != strings_.end()) {
        // Every reference to a string becomes a value with its own copy of the text, so users of
        // the graph meet no string ids.
        v = Value::string(s->second);
      } else if (!graph_.find(id)) {
        // Sets the error back to the record of the reference; by now the reader itself stands at
        // the message end.
        recordStart_ = r.offset;
        kind_ = static_cast<int>(RecordKind::MemberReference);
        fail("reference to object " + std::to_string(id) + ", which is not in the file");
      }
    }
  }

  std::span<const uint8_t> in_;
  // Held by reference, so the caller's limits have to outlive the reader.
  const ReadLimits& limits_;
  size_t pos_ = 0;
  size_t recordStart_ = 0;
  int kind_ = -1;
  Graph graph_;
  std::unordered_map<int32_t, std::string> libraries_;
  std::unordered_map<int32_t, std::string> strings_;
  std::vector<Frame> stack_;
  std::vector<PendingRef> refs_;
  size_t totalValues_ = 0;
  size_t objectCount_ = 0;
};

}  // namespace

ReadResult read(std::span<const uint8_t> bytes, const ReadLimits& limits) {
  ReadResult result;
  try {
    Reader reader(bytes, limits);
    result.graph = reader.run();
    // Bytes after the message end are no error here; they are counted for the caller to judge.
    result.trailingBytes = bytes.size() - reader.consumed();
  } catch (const ReadFailure& f) {
    result.error = f.error;
  }
  return result;
}

// ---- Writer ------------------------------------------------------------------------------

namespace {

// Writes one graph. Objects, strings and libraries draw their ids from the same counter, so no two
// share one, and the ids of the graph itself do not reach the output.
class Writer {
 public:
  explicit Writer(const Graph& g) : g_(g), ids_(g.objects().size(), 0), classIds_(g.classes.size(), 0) {}

  std::vector<uint8_t> run() {
    out_.reserve(64 + 40 * g_.objects().size());
    // Asking for the root's id first queues it and gives it id 1. A root that is not in the graph
    // gets 0, and then only the header and the message end are written.
    const int32_t root = idFor(g_.rootId);
    u8(static_cast<uint8_t>(RecordKind::SerializedStreamHeader));
    i32(root);
    i32(-1);
    i32(1);
    i32(0);
    // Runs by index because writeObject adds to queue_ whenever it meets an object for the first
    // time; the loop ends when no new ones turn up.
    for (size_t next = 0; next < queue_.size(); ++next) writeObject(g_.objects()[queue_[next]], queue_[next]);
    u8(static_cast<uint8_t>(RecordKind::MessageEnd));
    return std::move(out_);
  }

 private:
  void u8(uint8_t b) { out_.push_back(b); }
  void le(uint64_t v, size_t n) {
    uint8_t b[8];
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
    out_.insert(out_.end(), b, b + n);
  }
  void i32(int32_t v) { le(static_cast<uint32_t>(v), 4); }
  void kind(RecordKind k) { u8(static_cast<uint8_t>(k)); }
  void text(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    // The reverse of lengthPrefixed: 300 goes out as AC 02. A do loop, so that an empty text still
    // gets its length byte 0.
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      u8(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }

  // Output id of a graph object, handed out on first reference (which queues the object).
  // Returns 0 for an id that is not in the graph.
  int32_t idFor(int32_t graphId) {
    const int64_t position = g_.indexOf(graphId);
    if (position < 0) return 0;
    // A reference into ids_, so the number set below is remembered and the object is queued only
    // once, even when objects refer to each other in a circle.
    int32_t& id = ids_[static_cast<size_t>(position)];
    if (id == 0) {
      id = next_++;
      queue_.push_back(static_cast<uint32_t>(position));
    }
    return id;
  }

  int32_t libraryId(const std::string& name) {
    const auto [it, fresh] = libraries_.try_emplace(name, 0);
    if (fresh) {
      it->second = next_++;
      // On first use the library record goes straight to the output, so this must run before the
      // first byte of the record that needs the id; a call in the middle would split that record.
      kind(RecordKind::BinaryLibrary);
      i32(it->second);
      text(name);
    }
    return it->second;
  }

  void ensureLibraries(const TypeSpec& t) {
    if (t.binary == BinaryType::Class) libraryId(t.library);
  }

  void typeInfo(const TypeSpec& t) {
    switch (t.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: u8(static_cast<uint8_t>(t.primitive)); break;
      case BinaryType::SystemClass: text(t.className); break;
      case BinaryType::Class:
        text(t.className);
        // Counts on ensureLibraries having run for this type; `at` throws when the library was not
        // written.
        i32(libraries_.at(t.library));
        break;
      default: break;
    }
  }

  void raw(const Value& v, PrimitiveType t) {
    switch (t) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte:
      // Only the low bytes go out, which drops the sign extension again: -1 as SByte is the single
      // byte FF.
      case PrimitiveType::SByte: le(v.bits, 1); break;
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16: le(v.bits, 2); break;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single: le(v.bits, 4); break;
      case PrimitiveType::Char: utf8(static_cast<uint32_t>(v.bits)); break;
      case PrimitiveType::Decimal: text(v.text); break;
      default: le(v.bits, 8); break;
    }
  }

  // The counterpart of readUtf8Char: 0x20AC falls in the three-byte range and gives E2 82 AC.
  void utf8(uint32_t cp) {
    if (cp < 0x80) {
      u8(static_cast<uint8_t>(cp));
    } else if (cp < 0x800) {
      u8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
      u8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      u8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
      u8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      u8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else {
      u8(static_cast<uint8_t>(0xF0 | ((cp >> 18) & 0x07)));
      u8(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
      u8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      u8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    }
  }

  void valueRecord(const Value& v) {
    switch (v.kind) {
      case Value::Kind::Null: kind(RecordKind::ObjectNull); break;
      case Value::Kind::String: {
        // Equal texts share one string record: later ones refer back to the first.
        const auto [it, fresh] = strings_.try_emplace(v.text, next_);
        if (fresh) {
          kind(RecordKind::BinaryObjectString);
          // The counter moves on only for a fresh text; for a known one the next_ offered to
          // try_emplace is simply not used.
          i32(next_++);
          text(v.text);
        } else {
          kind(RecordKind::MemberReference);
          i32(it->second);
        }
        break;
      }
      case Value::Kind::Reference:
        // Only the id is written here; the object itself follows later from the queue, so these
        // references mostly point forward and the reader has to put off checking them.
        if (const int32_t id = idFor(v.referenceId())) {
          kind(RecordKind::MemberReference);
          i32(id);
        } else {
          kind(RecordKind::ObjectNull);  // a dangling reference is a bug of the caller; never write one
        }
        break;
      case Value::Kind::Primitive:
        // The slot has no declared primitive type, so the value brings its own type byte along.
        kind(RecordKind::MemberPrimitiveTyped);
        u8(static_cast<uint8_t>(v.type));
        raw(v, v.type);
        break;
    }
  }

  void nullRun(size_t n) {
    if (n == 1) {
      kind(RecordKind::ObjectNull);
    } else if (n < 256) {
      kind(RecordKind::ObjectNullMultiple256);
      u8(static_cast<uint8_t>(n));
    } else {
      kind(RecordKind::ObjectNullMultiple);
      i32(static_cast<int32_t>(n));
    }
  }

  void elementRecords(const ValueList& values) {
    size_t nulls = 0;
    for (const Value& v : values) {
      if (v.isNull()) {
        ++nulls;
        continue;
      }
      // Nulls are held back until something else follows: null, null, A, null becomes a run of 2,
      // A and a single null, the last written after the loop.
      if (nulls) nullRun(nulls);
      nulls = 0;
      valueRecord(v);
    }
    if (nulls) nullRun(nulls);
  }

  void writeObject(const Object& o, uint32_t position) {
    const int32_t id = ids_[position];
    if (o.isArray) return writeArray(o, id);
    const ClassInfo& c = g_.classOf(o);
    const bool typed = !c.memberTypes.empty();
    int32_t& first = classIds_[o.classIndex];
    // The first object of a class carries the full description, and later ones only name that
    // object's id, which is what ClassWithId looks up on reading.
    if (first != 0) {
      kind(RecordKind::ClassWithId);
      i32(id);
      i32(first);
    } else {
      first = id;
      // Libraries go out before the kind byte below, since libraryId may write a whole record of
      // its own.
      if (!c.isSystem()) libraryId(c.library);
      for (const TypeSpec& t : c.memberTypes) ensureLibraries(t);
      if (typed) kind(c.isSystem() ? RecordKind::SystemClassWithMembersAndTypes : RecordKind::ClassWithMembersAndTypes);
      else kind(c.isSystem() ? RecordKind::SystemClassWithMembers : RecordKind::ClassWithMembers);
      i32(id);
      text(c.name);
      i32(static_cast<int32_t>(c.memberNames.size()));
      for (const auto& n : c.memberNames) text(n);
      if (typed) {
        for (const TypeSpec& t : c.memberTypes) u8(static_cast<uint8_t>(t.binary));
        for (const TypeSpec& t : c.memberTypes) typeInfo(t);
      }
      if (!c.isSystem()) i32(libraries_.at(c.library));
    }
    for (size_t i = 0; i < o.values.size(); ++i) {
      // Must match the test in readNextValue: declared primitives go out bare, and everything else
      // as a record with a kind byte. Unlike array elements, null members are written one by one.
      if (typed && c.memberTypes[i].binary == BinaryType::Primitive) raw(o.values[i], c.memberTypes[i].primitive);
      else valueRecord(o.values[i]);
    }
  }

  void writeArray(const Object& o, int32_t id) {
    ensureLibraries(o.element);
    const bool single = o.shape == ArrayShape::Single && o.lengths.size() == 1;
    if (single && o.element.binary == BinaryType::Primitive) {
      kind(RecordKind::ArraySinglePrimitive);
      i32(id);
      // The count is taken from the values actually held, so it agrees with what follows even if
      // `lengths` says otherwise.
      i32(static_cast<int32_t>(o.values.size()));
      u8(static_cast<uint8_t>(o.element.primitive));
      for (const Value& v : o.values) raw(v, o.element.primitive);
      return;
    }
    if (single && (o.element.binary == BinaryType::Object || o.element.binary == BinaryType::String)) {
      kind(o.element.binary == BinaryType::Object ? RecordKind::ArraySingleObject : RecordKind::ArraySingleString);
      i32(id);
      i32(static_cast<int32_t>(o.values.size()));
      elementRecords(o.values);
      return;
    }
    // The general form, for the other shapes and element types; it alone can state several
    // lengths, lower bounds and a class of elements.
    kind(RecordKind::BinaryArray);
    i32(id);
    u8(static_cast<uint8_t>(o.shape));
    i32(static_cast<int32_t>(o.lengths.size()));
    for (int32_t len : o.lengths) i32(len);
    // The reader expects one bound for each dimension in these shapes, so missing ones are filled
    // with 0.
    if (o.shape >= ArrayShape::SingleOffset)
      for (size_t i = 0; i < o.lengths.size(); ++i) i32(i < o.lowerBounds.size() ? o.lowerBounds[i] : 0);
    u8(static_cast<uint8_t>(o.element.binary));
    typeInfo(o.element);
    if (o.element.binary == BinaryType::Primitive) {
      for (const Value& v : o.values) raw(v, o.element.primitive);
    } else {
      elementRecords(o.values);
    }
  }

  const Graph& g_;
  std::vector<uint8_t> out_;
  std::vector<int32_t> ids_;  // output id by graph position, 0 until referenced
  std::unordered_map<std::string, int32_t> libraries_;
  // Output id of the string record by its text, which is how equal texts come to share one.
  std::unordered_map<std::string, int32_t> strings_;
  // Output id of the first object written of each class, 0 until there is one.
  std::vector<int32_t> classIds_;
  std::vector<uint32_t> queue_;  // graph positions in the order they are written
  int32_t next_ = 1;
};

}  // namespace

std::vector<uint8_t> write(const Graph& graph) { return Writer(graph).run(); }

}  // namespace tarnvale::nrbf
