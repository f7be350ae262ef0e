#pragma once
// The framework's own script classes, which a host registers before it loads any library: the
// package "Krel" with
// - the functions newDomain() (a new model with a Domain on top; gives the Domain), modelOf(object)
//   (the object's model) and classNamed(text) (the metaclass of that script name);
// - the classes XmiReaderFactory and XmiWriterFactory (constructors without arguments);
// - the sequence classes (SequenceOfString, SequenceOfClassObject, …) with size() and the
//   one-based at(i); SequenceOfString also has a constructor taking any number of texts.
// Framework objects handed to scripts hold one reference each, given back when the script object
// goes.
namespace dalv {
namespace krel {

// Makes the package "Krel" and registers its classes and functions (again after resetPackages).
void registerScriptClasses();

} // namespace krel
} // namespace dalv
