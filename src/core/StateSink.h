#pragma once
// Where a task hands its own fields to the state digest. Every task class overrides
// TaskEx::DigestFields, calls its base class's first, then adds each of its own fields in declaration
// order, a pool its whole arrays:
//
//     void EnemyL::DigestFields(StateSink& s) const {
//         TaskEx::DigestFields(s);
//         s.Add("shotSpeed", shotSpeed);
//         s.Add("cellCount", cellCount);      // a whole array: one value per entry
//         s.Add("cellMembers", cellMembers);  // a two-dimensional array, row by row
//     }
//
// Values are hashed by their bits, never by raw memory (no padding, no pointers). A plain struct
// member is added field by field. Settings a replay does not carry never go in.
#include <cstddef>
#include <cstdint>
#include <type_traits>

class StateSink {
  public:
    enum class Type : uint8_t { I8, U8, I16, U16, I32, U32, I64, U64, F32, F64 };

    virtual ~StateSink() = default;
    // `count` values of one field, entry 0 first; `count` is 1 for a scalar and `isArray` false.
    virtual void Values(const char* name, const void* data, size_t count, Type type, bool isArray) = 0;

    template <class T> void Add(const char* name, const T& value) {
        Values(name, &value, 1, TypeOf<T>(), false);
    }
    template <class T, size_t N> void Add(const char* name, const T (&a)[N]) {
        Values(name, a, N, TypeOf<T>(), true);
    }
    template <class T, size_t N, size_t M> void Add(const char* name, const T (&a)[N][M]) {
        Values(name, &a[0][0], N * M, TypeOf<T>(), true);
    }
    template <class T, size_t N, size_t M, size_t K> void Add(const char* name, const T (&a)[N][M][K]) {
        Values(name, &a[0][0][0], N * M * K, TypeOf<T>(), true);
    }

    // Bytes handed in so far (the coverage check compares them with the class's own size).
    size_t bytes = 0;

  private:
    template <class T> static constexpr Type TypeOf() {
        if constexpr (sizeof(T) == 1 && static_cast<T>(-1) < T(0))
            return Type::I8;
        else if constexpr (sizeof(T) == 1)
            return Type::U8;
        else if constexpr (sizeof(T) == 2 && static_cast<T>(-1) < T(0))
            return Type::I16;
        else if constexpr (sizeof(T) == 2)
            return Type::U16;
        else if constexpr (std::is_same_v<T, float>)
            return Type::F32;
        else if constexpr (std::is_same_v<T, double>)
            return Type::F64;
        else if constexpr (sizeof(T) == 4 && static_cast<T>(-1) < T(0))
            return Type::I32;
        else if constexpr (sizeof(T) == 4)
            return Type::U32;
        else if constexpr (sizeof(T) == 8 && static_cast<T>(-1) < T(0))
            return Type::I64;
        else {
            static_assert(sizeof(T) == 8, "the digest takes scalars of 1, 2, 4 or 8 bytes");
            return Type::U64;
        }
    }
};
