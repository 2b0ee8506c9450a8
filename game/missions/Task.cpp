/*
 * Turns the held missions into the bytes of a serialised .NET list and back. Encoding builds an
 * object graph of the list, its backing array and one object per task, tied together by ids;
 * decoding follows the same links and gives either the tasks or a reason text. Loading wraps the
 * byte decoder in the save file handling and applies the field ranges as its last step.
 */
#include "game/missions/Task.h"

#include <string>

#include "game/records/RecordsConfig.h"
#include "game/records/RecordsContext.h"

namespace tarnvale {
namespace {

// The runtime names a generic list after its element type and that type's library.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[Task, ";

}  // namespace

// Each field's name in the file and, for numbers, the values it may hold on load: ids are
// the catalogue's missions 1 to 13.
const std::array<records::Field<Task>, 7> kTaskFields{{
    {"id", &Task::id, {1, 13}},
    {"withoutLosing", &Task::withoutLosing},
    {"gold", &Task::gold, records::kAmount},
    {"targetNum", &Task::targetNum, records::kAmount},
    {"completeNum", &Task::completeNum, records::kAmount},
    {"percent", &Task::percent},
    {"finish", &Task::finish},
}};

// Starts at 4 and doubles: 3 tasks give 4, 5 give 8, 9 give 16.
int32_t taskListCapacity(size_t count) {
  if (count == 0) return 0;
  size_t capacity = 4;
  while (capacity < count) capacity *= 2;
  return static_cast<int32_t>(capacity);
}

std::vector<uint8_t> encodeTaskList(const std::vector<Task>& tasks) {
  using namespace nrbf;
  const std::string library(kRecordsLibraryName);
  Graph g;
  // Room for each task plus the list object and its array.
  g.reserve(tasks.size() + 2);
  ClassInfo list;
  list.name = std::string(kListPrefix) + library + "]]";
  list.memberNames = {"_items", "_size", "_version"};
  list.memberTypes = {TypeSpec::ofClass("Task[]", library), TypeSpec::ofPrimitive(PrimitiveType::Int32),
                      TypeSpec::ofPrimitive(PrimitiveType::Int32)};
  // The list goes in first as the root; its values follow at the end, once the array has an id to
  // refer to.
  g.rootId = g.add(g.newInstance(g.addClass(std::move(list)), 1));
  const uint32_t taskClass = g.addClass(records::classInfo<Task>("Task", kTaskFields, library));

  Object items = g.newArray();
  // The array is sized to the capacity, not the count, so three tasks leave a fourth slot at its
  // default.
  items.lengths = {taskListCapacity(tasks.size())};
  items.element = TypeSpec::ofClass("Task", library);
  items.values.resize(static_cast<size_t>(items.lengths[0]));
  const int32_t itemsId = g.add(std::move(items));
  for (size_t i = 0; i < tasks.size(); ++i) {
    Object t = g.newInstance(taskClass);
    t.values = records::fieldValues<Task>(g, tasks[i], kTaskFields);
    const int32_t id = g.add(std::move(t));
    // The array was moved into the graph, so it is reached by its id. Slot i takes task i, which
    // keeps the row order.
    g.find(itemsId)->values[i] = Value::reference(id);
  }
  const auto size = static_cast<int32_t>(tasks.size());
  // The list's change counter, as after adding each task once; readers ignore it.
  ValueList& root = g.find(g.rootId)->values;
  // The values must follow the order of memberNames: _items, _size, _version.
  root.push_back(Value::reference(itemsId));
  root.push_back(Value::int32(size));
  root.push_back(Value::int32(size));
  return write(g);
}

records::Decoded<std::vector<Task>> decodeTaskList(const nrbf::Graph& g) {
  using Result = records::Decoded<std::vector<Task>>;
  // Precondition: the graph has a root object.
  const nrbf::Object& root = *g.root();
  // The array test comes first, so classOf is asked only about a plain object. Only the front of
  // the name is compared, which leaves the library's name free to differ.
  if (root.isArray || g.classOf(root).name.rfind(kListPrefix, 0) != 0)
    return Result{std::nullopt, records::holdsText(g, root) + ", not a list of Task"};
  const nrbf::ClassInfo& list = g.classOf(root);
  const int itemsSlot = list.memberIndex("_items");
  const int sizeSlot = list.memberIndex("_size");
  if (itemsSlot < 0) return Result{std::nullopt, "the task list has no _items member"};
  const nrbf::Value& itemsValue = root.values[static_cast<size_t>(itemsSlot)];
  std::vector<Task> tasks;
  // A null array counts as an empty list, not as an error.
  if (itemsValue.isNull()) return Result{std::move(tasks), {}};
  const nrbf::Object* items =
      itemsValue.kind == nrbf::Value::Kind::Reference ? g.find(itemsValue.referenceId()) : nullptr;
  if (!items || !items->isArray || items->lengths.size() != 1)
    return Result{std::nullopt, "the task list's _items is not an array"};
  // Without a _size member the whole array counts; with one, only its first _size slots, which
  // leaves out spare capacity: 3 of 4 for three missions.
  size_t size = items->values.size();
  if (sizeSlot >= 0) {
    const auto n = records::toInt32(root.values[static_cast<size_t>(sizeSlot)]);
    // A size past the array would make the loop below read beyond its end.
    if (!n || *n < 0 || static_cast<size_t>(*n) > items->values.size())
      return Result{std::nullopt,
                    "the task list's _size does not fit its array of " + std::to_string(items->values.size())};
    size = static_cast<size_t>(*n);
  }
  // Tasks of one class share one member mapping.
  std::vector<std::pair<uint32_t, records::FieldReader<Task>>> readers;
  tasks.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    const nrbf::Value& v = items->values[i];
    // Empty slots are passed over, so the result can be shorter than _size.
    if (v.isNull()) continue;
    const nrbf::Object* o = v.kind == nrbf::Value::Kind::Reference ? g.find(v.referenceId()) : nullptr;
    if (!o || o->isArray || g.classOf(*o).name != "Task")
      return Result{std::nullopt, "entry " + std::to_string(i) + " of the task list is not a Task"};
    auto it = readers.begin();
    while (it != readers.end() && it->first != o->classIndex) ++it;
    if (it == readers.end()) {
      readers.emplace_back(o->classIndex, records::FieldReader<Task>(kTaskFields, g.classOf(*o)));
      // Adding to the vector may move its elements, so the iterator is taken afresh.
      it = readers.end() - 1;
    }
    Task t;
    it->second.read(g, *o, t);
    tasks.push_back(t);
  }
  return Result{std::move(tasks), {}};
}

records::Decoded<std::vector<Task>> decodeTaskList(std::span<const uint8_t> bytes) {
  return records::decodeBytes<std::vector<Task>>(bytes, [](const nrbf::Graph& g) { return decodeTaskList(g); });
}

std::filesystem::path taskDataPath() { return RecordsContext::filePath(kTaskDataFile); }

records::LoadedFile<std::vector<Task>> loadTaskList(const std::filesystem::path& path) {
  return records::loadSaveFile<std::vector<Task>>(path, [&](std::span<const uint8_t> b) {
    auto d = decodeTaskList(b);
    // The test on d.record skips this for a failed decode, whose reason is passed on as it is.
    for (size_t i = 0; d.record && i < d.record->size(); ++i)
      records::applyRanges<Task>((*d.record)[i], kTaskFields, path.filename().string() + " entry " + std::to_string(i));
    return d;
  });
}

bool saveTaskList(const std::filesystem::path& path, const std::vector<Task>& tasks) {
  return records::writeSaveFile(path, encodeTaskList(tasks));
}

}  // namespace tarnvale
