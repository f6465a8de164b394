// Put before the module's loader: the module travels inside this script, so the loader has
// nothing to fetch. Without fetch it reads the module from here, and asks the page's policy
// for no connection.
// eslint-disable-next-line no-unused-vars
var fetch;
