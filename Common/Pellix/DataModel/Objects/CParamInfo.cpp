/*
 * Keeps a parameter description whose texts are heap copies owned by the info and whose converter
 * sits in an ownership wrapper that may own or borrow it. Constructors duplicate every text and
 * clone the source's converter, so a copy shares no storage with its source. Each setter replaces
 * one field and fires the changed event. Texts and the converter notify every time, the type only
 * when it differs, and the range values only on a real change. CopyFrom replaces all fields
 * through CopyFieldsFrom and then notifies once, even when copying from itself.
 */
#include "Pellix/DataModel/Objects/CParamInfo.h"

#include "Pellix/DataModel/Objects/CParamValueToText.h"

#include <cstring>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

namespace
{

// A null text stays null. Otherwise strlen + 1 bytes are allocated with new[], so the terminator
// is copied too, and the buffer must be freed with delete[].
char* CopyText(const char* text)
{
	if (text == nullptr)
		return nullptr;
	const std::size_t size = std::strlen(text) + 1;
	char* copy = new char[size];
	std::memcpy(copy, text, size);
	return copy;
}

// Copies first and frees after, so the held text itself may be passed in.
void ReplaceText(char*& held, const char* text)
{
	char* copy = CopyText(text);
	delete[] held;
	held = copy;
}

// A NaN is never stored and never counts as a change.
bool StoreIfDifferent(float& held, float value)
{
	// The negated comparison is false for equal values and for any NaN on either side. So held 1.0
	// and value 2.0 stores, value NaN is refused, and a held NaN is never replaced through this
	// path.
	if (!(held < value || held > value))
		return false;
	held = value;
	return true;
}

// A null converter gives a null clone. Only the first constructor substitutes a default converter,
// so copies of an info without a converter have none either.
IParamValueToText* CloneOf(const IParamValueToText* converter)
{
	return converter != nullptr ? converter->Clone() : nullptr;
}

} // namespace

IParamValueToText* CParamInfo::CreateDefaultValueToText(int type)
{
	const bool whole = type == kParamTypeBoolean || type == kParamTypeInteger || type == kParamTypeTrigger;
	return new CParamValueToText(whole ? "%.0f" : "%.2f", false, "{value}");
}

CParamInfo::CParamInfo(int type, const char* name, const char* unit, const char* comment,
                       IParamValueToText* converter, float min, float max, float defaultValue, bool owned)
    : m_Type(type), m_Name(CopyText(name)), m_Unit(CopyText(unit)), m_Comment(CopyText(comment)), m_Min(min),
      m_Max(max), m_Default(defaultValue)
{
	// Only a null converter is replaced, so an info built here has a converter until
	// SetValueToText or a copy passes null.
	if (converter != nullptr)
		m_Converter.Set(converter, owned ? Core::TOwnership<IParamValueToText>::kOwned
		                                 : Core::TOwnership<IParamValueToText>::kBorrowed);
	else
		m_Converter.Set(CreateDefaultValueToText(type), Core::TOwnership<IParamValueToText>::kOwned);
}

// Range values are copied as they are, NaN included, unlike the setters, which refuse NaN.
CParamInfo::CParamInfo(const CParamInfo& other)
    : m_Type(other.m_Type), m_Name(CopyText(other.m_Name)), m_Unit(CopyText(other.m_Unit)),
      m_Comment(CopyText(other.m_Comment)), m_Min(other.m_Min), m_Max(other.m_Max),
      m_Default(other.m_Default), m_Converter(CloneOf(other.m_Converter.Get()))
{
}

CParamInfo::CParamInfo(const IConstParamInfo& other)
    : m_Type(other.GetType()), m_Name(CopyText(other.GetName())), m_Unit(CopyText(other.GetUnit())),
      m_Comment(CopyText(other.GetComment())), m_Min(other.GetMin()), m_Max(other.GetMax()),
      m_Default(other.GetDefault()), m_Converter(CloneOf(other.GetValueToText()))
{
}

// Both assignments go through CopyFrom, so each fires the changed event once, and self-assignment
// only notifies.
CParamInfo& CParamInfo::operator=(const CParamInfo& other)
{
	CopyFrom(other);
	return *this;
}

CParamInfo& CParamInfo::operator=(const IConstParamInfo& other)
{
	CopyFrom(other);
	return *this;
}

// The texts were allocated with new[] by CopyText, or are null, which delete[] accepts.
CParamInfo::~CParamInfo()
{
	delete[] m_Name;
	delete[] m_Unit;
	delete[] m_Comment;
}

void CParamInfo::SetType(int type)
{
	if (type == m_Type)
		return;
	m_Type = type;
	m_ChangedEvent.Notify();
}

void CParamInfo::SetName(const char* name)
{
	ReplaceText(m_Name, name);
	m_ChangedEvent.Notify();
}

void CParamInfo::SetUnit(const char* unit)
{
	ReplaceText(m_Unit, unit);
	m_ChangedEvent.Notify();
}

void CParamInfo::SetComment(const char* comment)
{
	ReplaceText(m_Comment, comment);
	m_ChangedEvent.Notify();
}

void CParamInfo::SetMin(float min)
{
	if (StoreIfDifferent(m_Min, min))
		m_ChangedEvent.Notify();
}

void CParamInfo::SetDefault(float value)
{
	if (StoreIfDifferent(m_Default, value))
		m_ChangedEvent.Notify();
}

void CParamInfo::SetMax(float max)
{
	if (StoreIfDifferent(m_Max, max))
		m_ChangedEvent.Notify();
}

void CParamInfo::SetValueToText(IParamValueToText* converter, bool owned)
{
	// Holding the converter already held keeps it alive and only changes its ownership.
	m_Converter.Set(converter, owned ? Core::TOwnership<IParamValueToText>::kOwned
	                                 : Core::TOwnership<IParamValueToText>::kBorrowed);
	m_ChangedEvent.Notify();
}

void CParamInfo::CopyFrom(const IConstParamInfo& other)
{
	if (&other == static_cast<const IConstParamInfo*>(this))
	{
		// Nothing to copy, but callers expect the one notification of a copy.
		m_ChangedEvent.Notify();
		return;
	}
	CopyFieldsFrom(other);
	m_ChangedEvent.Notify();
}

void CParamInfo::CopyFieldsFrom(const IConstParamInfo& other)
{
	// Numbers are assigned directly, so a NaN in the source is copied, which a setter would
	// refuse. ReplaceText copies before freeing, so the source may return this info's own texts.
	ReplaceText(m_Comment, other.GetComment());
	m_Default = other.GetDefault();
	m_Max = other.GetMax();
	m_Min = other.GetMin();
	ReplaceText(m_Name, other.GetName());
	m_Type = other.GetType();
	ReplaceText(m_Unit, other.GetUnit());
	// Clone before releasing: the source may share the converter with this info.
	m_Converter.Set(CloneOf(other.GetValueToText()), Core::TOwnership<IParamValueToText>::kOwned);
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
