// The ids a skin refers to, collected before its objects are built: creators ask it which parts of
// an object anybody wants (the registration mask handed to the skin model's AddObject).
#pragma once

namespace Pellix
{
namespace SkinEngine
{

// Mask bits: 1 the object under its id, 2 its info entries, 4, 8 and 16 a parameter's ".default",
// ".min" and ".max" limit parameters.
class ISkinModelExposure
{
public:
	// What became of an id offered to AddId. An id already present counts as added.
	enum EAddIdResult
	{
		kIdAdded,
		kIdTooLong,
		kTooManyPatterns
	};

	// An id containing '*' is a pattern ('*' stands for any run of characters); null counts as "".
	// An exposure may refuse ids and patterns it cannot afford; the caller reports them.
	virtual EAddIdResult AddId(const char* id) = 0;
	virtual int GetParamFlags(const char* id) const = 0;
	// 1 when the id is exposed, else 0 (strings, actions, collections).
	virtual int GetFlags(const char* id) const = 0;
	virtual int GetCurveFlags(const char* id) const = 0;
	virtual int GetSurfaceFlags(const char* id) const = 0;
	// Ids are case-sensitive.
	virtual bool IsExposed(const char* id) const = 0;
	virtual ~ISkinModelExposure() = default;
};

} // namespace SkinEngine
} // namespace Pellix
