// The save-file codec: one object graph in the MS-NRBF binary layout. The reader takes
// untrusted bytes (any library name, any record kinds that layout allows for plain data);
// the writer lays records out in the order the original runtime uses. Depends on std only.
//
// Sections: primitive and type tags / values / graph model / reader / writer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnvale::nrbf {

// ---- Primitive and type tags -----------------------------------------------------------

/// Record kinds; the byte that opens every record.
enum class RecordKind : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

/// How a member or an array element is declared.
enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

/// The declared type of a member or of an array's elements.
struct TypeSpec {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  ///< for Primitive and PrimitiveArray
  std::string className;                          ///< for SystemClass and Class
  std::string library;                            ///< for Class: display name of its library

  static TypeSpec ofPrimitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static TypeSpec ofString() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
  static TypeSpec ofPrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  static TypeSpec ofClass(std::string name, std::string lib) {
    return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(lib)};
  }
  friend bool operator==(const TypeSpec&, const TypeSpec&) = default;
};

// ---- Values ------------------------------------------------------------------------------

/// One member value or array element: null, a primitive, text, or a reference to an object
/// of the graph. Text is held inline: the reader resolves references to string records.
struct Value {
  enum class Kind : uint8_t { Null, Primitive, String, Reference };

  Kind kind = Kind::Null;
  PrimitiveType type = PrimitiveType::Null;  ///< for Primitive
  /// Primitive payload: signed integers sign-extended, unsigned ones zero-extended, Single
  /// and Double as their IEEE bits, DateTime as its raw 64 bits, Char as the code point;
  /// for a Reference the referenced object id.
  uint64_t bits = 0;
  std::string text;  ///< String value; a Decimal primitive keeps its text form here

  static Value null() { return {}; }
  static Value primitive(PrimitiveType t, uint64_t raw) { return {Kind::Primitive, t, raw, {}}; }
  static Value boolean(bool b) { return primitive(PrimitiveType::Boolean, b ? 1 : 0); }
  static Value int32(int32_t v) {
    return primitive(PrimitiveType::Int32, static_cast<uint64_t>(static_cast<int64_t>(v)));
  }
  static Value int64(int64_t v) { return primitive(PrimitiveType::Int64, static_cast<uint64_t>(v)); }
  static Value single(float f);
  static Value dateTime(uint64_t raw) { return primitive(PrimitiveType::DateTime, raw); }
  static Value string(std::string s) { return {Kind::String, PrimitiveType::Null, 0, std::move(s)}; }
  static Value reference(int32_t id) {
    return {Kind::Reference, PrimitiveType::Null, static_cast<uint64_t>(static_cast<uint32_t>(id)), {}};
  }

  bool isNull() const { return kind == Kind::Null; }
  int32_t referenceId() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  /// The value of any integer primitive, when it fits an int64.
  std::optional<int64_t> asInteger() const;
  std::optional<bool> asBool() const;
  /// Single or Double, as a double.
  std::optional<double> asReal() const;
  std::optional<uint64_t> asDateTime() const;

  friend bool operator==(const Value&, const Value&) = default;
};

// ---- Graph model -------------------------------------------------------------------------

/// Metadata shared by every object of one class.
struct ClassInfo {
  std::string name;
  std::string library;  ///< display name of the defining library; empty for the runtime's own classes
  std::vector<std::string> memberNames;
  std::vector<TypeSpec> memberTypes;  ///< one per member; empty when the file gave no member types

  bool isSystem() const { return library.empty(); }
  /// Position of the member with this name, or -1.
  int memberIndex(std::string_view member) const;
};

enum class ArrayShape : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

/// Member values or array elements; allocated from the graph's memory when made by it.
using ValueList = std::pmr::vector<Value>;

/// A class instance or an array.
struct Object {
  explicit Object(std::pmr::memory_resource* memory = std::pmr::get_default_resource()) : values(memory) {}

  int32_t id = 0;
  bool isArray = false;
  uint32_t classIndex = 0;  ///< classes: index into Graph::classes
  ArrayShape shape = ArrayShape::Single;
  std::vector<int32_t> lengths;      ///< arrays: one per dimension
  std::vector<int32_t> lowerBounds;  ///< arrays of the *Offset shapes only
  TypeSpec element;                  ///< arrays: element type
  ValueList values;                  ///< member values in class order, or elements in row-major order
};

/// One object graph: its classes, its objects by id, and the root. Move-only: the values
/// of its objects live in memory it owns and frees at once.
class Graph {
  // First, so that it outlives every object whose values it holds.
  std::unique_ptr<std::pmr::monotonic_buffer_resource> memory_;

 public:
  Graph();
  Graph(Graph&&) noexcept = default;
  Graph& operator=(Graph&& other) noexcept;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  int32_t rootId = 0;
  std::vector<ClassInfo> classes;

  uint32_t addClass(ClassInfo info);
  /// An empty instance of class `classIndex` (not yet added) whose values use this graph's memory.
  Object newInstance(uint32_t classIndex, int32_t id = 0) const;
  /// An empty array (not yet added) whose elements use this graph's memory.
  Object newArray(int32_t id = 0) const;
  /// An empty value list using this graph's memory.
  ValueList newValues() const { return ValueList(memory_.get()); }
  /// Adds an object; an id of 0 is replaced by a fresh one. Returns the id, or 0 when the id is taken.
  int32_t add(Object&& object);
  const Object* find(int32_t id) const;
  Object* find(int32_t id);
  /// Position of the object with this id in objects(), or -1.
  int64_t indexOf(int32_t id) const;
  const Object* root() const { return find(rootId); }
  const ClassInfo& classOf(const Object& o) const { return classes[o.classIndex]; }
  const std::vector<Object>& objects() const { return objects_; }
  Object& objectAt(size_t index) { return objects_[index]; }
  void reserve(size_t objects) {
    objects_.reserve(objects);
    dense_.reserve(std::min<size_t>(objects + 2, kDenseIds));
  }
  /// What the object is, for messages: its class name, or "an array of <element>".
  std::string describe(const Object& o) const;

 private:
  // Ids below kDenseIds (all that real files use) are looked up directly, others by hash.
  static constexpr int32_t kDenseIds = 1 << 16;
  std::vector<Object> objects_;
  std::vector<uint32_t> dense_;  // id -> position + 1, 0 = none
  std::unordered_map<int32_t, uint32_t> sparse_;
  int32_t nextId_ = 1;
};

// ---- Reader ------------------------------------------------------------------------------

/// Upper bounds the reader holds untrusted input to, before it allocates anything.
struct ReadLimits {
  size_t maxBytes = 1 << 20;    ///< the whole input
  size_t maxObjects = 1 << 14;  ///< class instances, arrays and strings
  size_t maxValues = 1 << 16;   ///< member values plus array elements, all objects together
  size_t maxMembers = 1024;     ///< per class
  size_t maxRank = 32;          ///< array dimensions
  size_t maxDepth = 64;         ///< objects written inside the values of other objects
};

struct ReadError {
  size_t offset = 0;    ///< where the offending record starts
  int recordKind = -1;  ///< its kind byte, -1 when there was none to read
  std::string message;
  /// One line: "byte 12, record kind 9: ..." .
  std::string describe() const;
};

struct ReadResult {
  std::optional<Graph> graph;
  ReadError error;           ///< meaningful when graph is empty
  size_t trailingBytes = 0;  ///< bytes after the message end record, which the reader ignores
  explicit operator bool() const { return graph.has_value(); }
};

/// Parses one graph, from the header up to the message end record.
ReadResult read(std::span<const uint8_t> bytes, const ReadLimits& limits = {});

// ---- Writer ------------------------------------------------------------------------------

/// Writes the graph: header, then the root and every object it reaches in order of first
/// reference, each library record just before the first record that needs it, strings
/// inline (a repeated text as a reference to its first record), repeated classes as
/// class-with-id records, runs of null elements folded. Object
/// ids are renumbered in that order (root 1). References must point into the graph.
std::vector<uint8_t> write(const Graph& graph);

}  // namespace tarnvale::nrbf
