#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "foundation/awaitables/async_complete_operation.h"
#include "platform/core/bytes.h"
#include "platform/engine/game_object.h"

namespace rendering {
class Camera;
}
namespace timeline {
class Animator;
}
namespace ui {
class Image;
class RectTransform;
struct PointerEventData;
}  // namespace ui

// Small functions for the game logic. Main thread only.
//
// An object is missing when its Ref is null or it has been destroyed. That throws
// NullReferenceError unless a function's comment, or its taking a Holder, says otherwise.
class GameUtil {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;
  using ComponentRef = engine::Ref<engine::Component>;
  using TransformRef = engine::Ref<engine::Transform>;

  // An object, or a component that stands for its object. When it is missing, a setter does nothing
  // and a getter gives zero. A transform is no Holder: it has overloads of its own.
  struct Holder {
    template <class T>
      requires(!std::derived_from<T, engine::Transform>)
    Holder(const engine::Ref<T>& source) : transform(source ? source->transform() : nullptr) {}

    TransformRef transform;
  };

  // Texts, numbers and small services.

  static constexpr std::string_view NewLineFormatStyle = R"(\\n)";
  static constexpr int NewLineFormatStyleSize = NewLineFormatStyle.size();

  // Turns each NewLineFormatStyle into a line feed.
  [[nodiscard]] static std::string GetFormatString(std::string_view input);
  [[nodiscard]] static core::Bytes GetBytes(std::string_view target);
  [[nodiscard]] static bool IsPowerOfTwo(int num);
  // Whether a draw from 0 to 9999 is at most `chance`; so even 0 succeeds once in ten thousand.
  [[nodiscard]] static bool GetChance(int chance);
  // Reads "RRGGBBAA", in hexadecimal digits only. The components that were not read are 1. A pair
  // that is not two digits is logged.
  [[nodiscard]] static bool ParseColor(std::string_view input, core::Color& output);
  [[nodiscard]] static std::vector<std::uint32_t> ListCtr() { return {}; }
  // From the stream's position to its end, as 32 lower-case hexadecimal digits.
  [[nodiscard]] static std::string Md5(std::istream& stream);
  static void CopyToClipboard(const std::string& text);
  // The Android package's name. A failure is logged and gives the empty text.
  [[nodiscard]] static std::string GetPackageName();

  // Files and folders. A failure throws IoError.

  // Copies the files whose paths contain neither ".meta" nor ".manifest", and returns their number.
  // Throws ArgumentError when `dest` lies in `src`.
  static int CopyDirRecursivelyEditor(std::string_view src, std::string_view dest);
  // Replaces an existing file. A missing folder is created whatever `createDir` says.
  static void CreateFile(const std::string& filePath, core::ByteView bytes, bool createDir = true);
  // Copies files from the "Android" folder of the resource path, one a frame at most, and reports
  // through `o` instead of throwing. `filesList` has lines of "/path|anything"; any other line, and
  // a path that leads out of the folders, is logged and skipped. A file that cannot be fetched sets
  // the error, but the others are still copied. `src` is only logged, and `exclude` has no effect.
  static tasks::Routine CopyDirRecursivelyAsync(std::string filesList, std::string src,
                                                std::string dest,
                                                std::shared_ptr<AsyncCompleteOperation<>> o,
                                                std::vector<std::string> exclude = {});
  // Deletes symbolic links, never what they point to. A folder that cannot be deleted is logged.
  static void DeleteDirectory(const std::string& dirName);
  static void EnsureExistDirectory(const std::string& dirName);
  static void EnsureExistFileDirectory(const std::string& dstFile);

  // The hierarchy. `child` is a path of names joined by "/"; what it does not find is null.

  [[nodiscard]] static TransformRef FindChild(const TransformRef& transform,
                                              std::string_view child);
  // Null for a missing transform. A bad index throws ArgumentOutOfRangeError.
  [[nodiscard]] static TransformRef GetChild(const TransformRef& transform, int index);
  [[nodiscard]] static ObjectRef GetChildObject(const TransformRef& transform, int index);
  // Tries the path under the transform, then under each descendant, depth first.
  [[nodiscard]] static TransformRef FindChildTransform(const TransformRef& targetTrans,
                                                       std::string_view name);
  // The empty path means the source itself, and then a missing object or transform gives null.
  [[nodiscard]] static ObjectRef GetObject(const ObjectRef& object, std::string_view child);
  [[nodiscard]] static ObjectRef GetObject(const TransformRef& transform, std::string_view child);
  // On the object that GetObject finds, by a name that GetTypeByTypeName knows or by a class's own.
  [[nodiscard]] static ComponentRef GetComponent(const ObjectRef& object, std::string_view child,
                                                 std::string_view typeName);
  [[nodiscard]] static ComponentRef GetComponent(const TransformRef& transform,
                                                 std::string_view child, std::string_view typeName);
  // An unknown type is logged and gives null.
  static ComponentRef AddComponent(const TransformRef& transform, std::string_view typeName);

  // -1 is the first place among the siblings and -2 the last.
  static void SetIndex(const ObjectRef& go, int index);

  // These do nothing for a missing transform.
  static void SetParent(const TransformRef& transform, const TransformRef& parent,
                        bool worldPositionStay = true);
  static void SetParentAndResetPosition(const TransformRef& transform, const TransformRef& parent,
                                        bool worldPositionStay = true);
  static void SetActive(const TransformRef& transform, bool active);
  static void SetActive(const Holder& holder, bool active);
  // Changes every descendant too, whatever `recursively` says.
  static void SetLayer(const TransformRef& transform, int layer, bool recursively = true);
  static void SetLayer(const Holder& holder, int layer, bool recursively = true);

  // Transforms. Angles are the Euler angles of platform/core/rotation.h.

  // These do nothing for a missing transform. A negative `delta` moves away from the point.
  static void LookAt(const TransformRef& transform, float x, float y, float z);
  static void LookAt(const Holder& holder, float x, float y, float z);
  static void MoveTowards(const TransformRef& transform, float x, float y, float z, float delta);
  static void SetRotation(const ComponentRef& component, core::Quaternion rotation);

  static void SetScale(const TransformRef& target, float scale);
  static void SetScale(const TransformRef& target, float sx, float sy, float sz);

  // With x alone a transform keeps its y; its z becomes 0 all the same.
  static void SetLocalPosition(const TransformRef& transform, float x);
  static void SetLocalPosition(const TransformRef& transform, float x, float y, float z = 0);
  static void SetLocalPosition(const Holder& holder, float x, float y = 0, float z = 0);
  static void SetPosition(const TransformRef& transform, float x);
  static void SetPosition(const TransformRef& transform, float x, float y, float z = 0);
  static void SetPosition(const Holder& holder, float x, float y = 0, float z = 0);

  [[nodiscard]] static core::Vector3 GetLocalPosition(const TransformRef& transform);
  [[nodiscard]] static core::Vector3 GetLocalPosition(const Holder& holder);
  [[nodiscard]] static core::Vector3 GetPosition(const TransformRef& transform);
  [[nodiscard]] static core::Vector3 GetPosition(const Holder& holder);
  static void GetPosition(const ObjectRef& object, float& x, float& y, float& z);
  [[nodiscard]] static float GetDistance(const TransformRef& from, const TransformRef& to);

  static void SetLocalRotation(const TransformRef& transform, float x, float y, float z);
  static void SetLocalRotation(const Holder& holder, float x, float y, float z);
  [[nodiscard]] static core::Vector3 GetLocalRotation(const TransformRef& transform);
  [[nodiscard]] static core::Vector3 GetLocalRotation(const Holder& holder);
  // Turns further about the transform's own up axis.
  static void SetRotateAngle(const TransformRef& transform, float angles);
  // Sets the rotation in the world.
  static void EulerRotate(const TransformRef& transform, float x, float y, float z);

  // User interface and rendering.

  // Whether the pointer hits the object, in front or behind others. True for a missing one.
  [[nodiscard]] static bool RaycastTarget(const ObjectRef& target,
                                          const ui::PointerEventData& data);
  // These do nothing for a target that is missing or of another class.
  static void SetPivot(const TransformRef& target, float x, float y);
  static void SetLayoutGroupAlignment(const ComponentRef& target, int textAnchor);
  static void ForceRebuildLayoutImmediate(const TransformRef& targetTrans);
  // False unless the component is a ui::Text or a rendering::TextMesh.
  static bool SetText(const ComponentRef& textComp, std::string_view text);

  static void SetColor(const engine::Ref<ui::Image>& img, std::uint8_t r, std::uint8_t g,
                       std::uint8_t b, std::uint8_t a = 255);
  // Sets the property in the own material of the first child that has it, and looks in the same way
  // under each child before that one.
  static void SetChildMaterialFloat(const TransformRef& targetTrans, std::string_view target,
                                    float value);
  // Of the controller's first clip; 0 when anything on the way is missing.
  [[nodiscard]] static float GetAnimatorClipLength(const engine::Ref<timeline::Animator>& animator);
  // Where the camera shows a point of the world, measured from the pivot of `parent`.
  [[nodiscard]] static core::Vector2 GetUIPointOfCamAndParent(
      const engine::Ref<rendering::Camera>& cam, core::Vector3 position,
      const engine::Ref<ui::RectTransform>& parent);
  // Switches the depth of field of the object's volume. Whatever is missing is logged.
  static void SetVolumeDepth(const ObjectRef& obj, bool isActive);

  // Reflection.

  // By its full name, or by the simple name of one of the engine's. An unknown type is logged.
  [[nodiscard]] static const core::Type* GetTypeByTypeName(std::string_view typeName);

  // Calls a registered method. A missing target is ignored and an unknown method is logged;
  // arguments that do not fit throw ArgumentError.
  static void Invoke(core::Object* target, std::string_view methodName,
                     const std::vector<std::any>& args = {});

  // The same for a method that returns exactly T. Without a call the result is T's default.
  template <class T>
  static T Invoke(core::Object* target, std::string_view methodName,
                  const std::vector<std::any>& args = {}) {
    std::any result = Call(target, methodName, args, typeid(T));
    return result.has_value() ? std::any_cast<T>(std::move(result)) : T();
  }

 private:
  [[nodiscard]] static const core::Type* FindType(std::string_view typeName);
  static std::any Call(core::Object* target, std::string_view methodName,
                       const std::vector<std::any>& args,
                       std::optional<std::type_index> returnType);
};
