// Checks shared by the targets that make function trees: a tree must evaluate like its clone and like
// itself after a trip through the memory store and through the XML store.
#pragma once

#include "FuzzSupport.h"

#include "Pellix/Math/IBinaryFunction.h"
#include "Pellix/Math/IConstant.h"
#include "Pellix/Math/IFunction.h"
#include "Pellix/Math/TypedPointerIO.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/CXmlDataObject.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace PellixFuzz
{

inline const float kInfinity = std::numeric_limits<float>::infinity();
inline const float kNaN = std::numeric_limits<float>::quiet_NaN();
inline const float kPoints[] = {-1e30f, -100.0f, -1.0f,   -0.5f,     0.0f, 0.25f,
                                1.0f,   3.7f,    1000.0f, kInfinity, kNaN};

inline bool Same(float a, float b)
{
	if (std::isnan(a) || std::isnan(b))
		return std::isnan(a) && std::isnan(b);
	return std::memcmp(&a, &b, sizeof(a)) == 0;
}

inline bool SameValues(const Pellix::Math::IFunction& a, const Pellix::Math::IFunction& b)
{
	for (float x : kPoints)
		if (!Same(a.Evaluate(x), b.Evaluate(x)))
			return false;
	return true;
}

inline bool SameValues(const Pellix::Math::IBinaryFunction& a, const Pellix::Math::IBinaryFunction& b)
{
	for (float x : kPoints)
		for (float y : kPoints)
			if (!Same(a.Evaluate(x, y), b.Evaluate(x, y)))
				return false;
	return true;
}

inline bool SameValues(const Pellix::Math::IConstant& a, const Pellix::Math::IConstant& b)
{
	return Same(a.GetValue(), b.GetValue());
}

// Writes the object as a typed pointer into a store of the kind and reads it back.
template <class T> std::unique_ptr<T> ThroughMemory(const T& object)
{
	Pellix::Serialization::CMemDataObject written;
	Pellix::Math::WriteTypedPointer(written, "value", &object);
	Pellix::Serialization::CMemDataObject copy;
	written.Serialize(copy);
	Pellix::Serialization::CMemDataObject reread;
	reread.DeSerialize(copy);
	T* read = nullptr;
	Pellix::Math::ReadTypedPointer(reread, "value", read);
	return std::unique_ptr<T>(read);
}

// Whether a saved document holds a number written as "inf" or "nan", as element text or attribute.
inline bool HoldsNonFiniteNumber(const char* text)
{
	for (const char* word : {">inf<", ">-inf<", ">nan<", ">-nan<", "\"inf\"", "\"-inf\"", "\"nan\"", "\"-nan\""})
		if (std::strstr(text, word) != nullptr)
			return true;
	return false;
}

template <class T> std::unique_ptr<T> ThroughXml(const T& object, int mode, bool& storable)
{
	Pellix::Serialization::CXmlDataObject written("root", mode);
	Pellix::Math::WriteTypedPointer(written, "value", &object);
	char* text = nullptr;
	Require(written.SaveToText(text), "SaveToText");
	const std::unique_ptr<char[]> owned(text);
	// The XML store refuses non-finite numbers when it reads (files from users are untrusted), so a
	// tree holding one, such as a formula literal beyond the float range, cannot come back the same.
	storable = !HoldsNonFiniteNumber(text);
	if (!storable)
		return nullptr;
	Pellix::Serialization::CXmlDataObject loaded("other", mode);
	Require(loaded.LoadFromText(text, 0), "a saved document loads again");
	T* read = nullptr;
	Pellix::Math::ReadTypedPointer(loaded, "value", read);
	return std::unique_ptr<T>(read);
}

// Clone, memory store and XML store in the write mode.
template <class T> void CheckTree(const T& object, int mode)
{
	const std::unique_ptr<T> clone(object.Clone());
	Require(clone && SameValues(object, *clone), "a clone evaluates like its original");
	const std::unique_ptr<T> fromMemory = ThroughMemory(object);
	Require(fromMemory && SameValues(object, *fromMemory),
	        "a tree moved through a memory store evaluates like before");
	bool storable = true;
	const std::unique_ptr<T> fromXml = ThroughXml(object, mode, storable);
	Require(!storable || (fromXml && SameValues(object, *fromXml)),
	        "a tree moved through an XML document evaluates like before");
}

} // namespace PellixFuzz
